// Menu items that are not keyboard shortcuts: each feature registers what its items do.
export type MenuCommand = `guide:${string}` | 'languageHelp' | 'about' | (string & {});

const handlers = new Map<string, () => void>();

export function registerMenuCommand(command: MenuCommand, handler: () => void): void {
  handlers.set(command, handler);
}

export function runMenuCommand(command: MenuCommand): void {
  handlers.get(command)?.();
}
