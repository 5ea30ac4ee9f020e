import { useEffect, useState } from 'react';
import { invoke, shellMode } from '../bridge/bridge';

// Start page until the workbench stands: shows that the core answers.
export function App() {
  const [projectsRoot, setProjectsRoot] = useState<string>('');
  useEffect(() => {
    invoke<string>('default_projects_root').then(setProjectsRoot, (error: string) => setProjectsRoot(error));
  }, []);
  return (
    <main style={{ padding: 24 }}>
      <h1>GlimbyStudio</h1>
      <p data-testid="shell-mode">{shellMode === 'desktop' ? 'Desktop' : 'Browser preview'}</p>
      <p data-testid="projects-root">{projectsRoot}</p>
    </main>
  );
}
