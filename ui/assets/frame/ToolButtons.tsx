// A workshop's row of tool buttons: the pressed one is the tool in use. Buttons that act at
// once (Clear frame) follow as children.
import type { ReactNode } from 'react';

export function ToolButtons<T extends string>({ tools, tool, onTool, children }: { tools: readonly (readonly [T, string])[]; tool: T; onTool(tool: T): void; children?: ReactNode }) {
  return (
    <div className="workshop-tools">
      {tools.map(([key, label]) => (
        <button key={key} type="button" aria-pressed={tool === key} className={`button${tool === key ? ' is-active' : ''}`} onClick={() => onTool(key)}>
          {label}
        </button>
      ))}
      {children}
    </div>
  );
}
