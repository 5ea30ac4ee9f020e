// The project sidebar: the Explorer with its tree, the build target card and the toolchain.
import { ExplorerSection, TargetCard, ToolchainSection } from '../explorer/ExplorerPanel';

export function Sidebar() {
  return (
    <aside className="sidebar" aria-label="Project">
      <ExplorerSection />
      <TargetCard />
      <ToolchainSection />
    </aside>
  );
}
