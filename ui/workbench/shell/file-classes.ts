// File-name classes used throughout the workbench, all case-insensitive.

export const TEXT_EXTENSIONS = [
  'asm', 'cfg', 'csv', 'h', 'hpp', 'inc', 'ini', 'json', 'lst', 'log', 'map', 'markdown',
  'md', 'rst', 's', 'sym', 'toml', 'txt', 'xml', 'yaml', 'yml',
] as const;

const SOURCE = ['.cbs', '.cbi', '.bas'];
const MUSIC = ['.mod', '.wav', '.8svx', '.svx'];
const TUNE = ['.sid', '.sng', '.mid', '.midi'];
const CHARSET = ['.c64charset.json', '.atari8charset.json', '.64c'];

const endsWithAny = (path: string, endings: readonly string[]) => {
  const lower = path.toLowerCase();
  return endings.some((ending) => lower.endsWith(ending));
};

export function fileName(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] ?? path;
}

export const isSourceFile = (path: string) => endsWithAny(path, SOURCE);
export const isAssemblyFile = (path: string) => endsWithAny(path, ['.asm']);
export const isOpenableTextFile = (path: string) =>
  isSourceFile(path) || endsWithAny(path, TEXT_EXTENSIONS.map((ext) => `.${ext}`));
export const isMusicFile = (path: string) => endsWithAny(path, MUSIC);
export const isTuneFile = (path: string) => endsWithAny(path, TUNE);
export const isProjectFile = (path: string) => endsWithAny(path, ['.glimby']);
export const isCharsetFile = (path: string) => endsWithAny(path, CHARSET);
