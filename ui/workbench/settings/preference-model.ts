// Stored preferences: their records, defaults, and how a stored text is read back.
// Readers never throw: anything unreadable or of the wrong type gives the default.

export interface ToolSettings {
  projectsRoot: string;
  compilerPath: string;
  assemblerPath: string;
  nasmPath: string;
  mameRomsPath: string;
  emulatorPaths: string[];
  emulatorSelections: Record<string, string>;
  keepAssembly: boolean;
  amigaEditors: boolean;
  uiScale: number;
  highlightColor: string;
  [unknownKey: string]: unknown;
}

export type Theme = 'dark' | 'light';
export type SetupState = 'unset' | 'ready' | 'deferred';

export interface CompilerBuildOptions {
  optimize: 'default' | 'speed' | 'size';
  arrayBase: '0' | '1';
  region: '' | 'REGION_NTSC' | 'REGION_PAL';
  debug: boolean;
  showWarnings: boolean;
  timings: boolean;
  sizeReport: boolean;
}

export interface RecentProject {
  path: string;
  name: string;
}

export const PREFERENCE_KEYS = {
  tools: 'glimbystudio.tools',
  theme: 'glimbystudio.theme',
  editorFontSize: 'glimbystudio.editorFontSize',
  compilerBuildOptions: 'glimbystudio.compilerBuildOptions',
  verifiedTargets: 'glimbystudio.verifiedTargets',
  lastProject: 'glimbystudio.lastProject',
  recentProjects: 'glimbystudio.recentProjects',
  setup: 'glimbystudio.setup',
} as const;

export const DEFAULT_HIGHLIGHT = '#f0b44d';
export const UI_SCALE_MIN = 0.85;
export const UI_SCALE_MAX = 1.6;
export const CODE_SIZE_DEFAULT = 14;
export const CODE_SIZE_MIN = 10;
export const CODE_SIZE_MAX = 32;
export const RECENT_PROJECTS_MAX = 10;

export function defaultToolSettings(): ToolSettings {
  return {
    projectsRoot: '',
    compilerPath: '',
    assemblerPath: '',
    nasmPath: '',
    mameRomsPath: '',
    emulatorPaths: [],
    emulatorSelections: {},
    keepAssembly: false,
    amigaEditors: false,
    uiScale: 1,
    highlightColor: DEFAULT_HIGHLIGHT,
  };
}

export const DEFAULT_COMPILER_BUILD_OPTIONS: Readonly<CompilerBuildOptions> = {
  optimize: 'default',
  arrayBase: '0',
  region: '',
  debug: false,
  showWarnings: false,
  timings: false,
  sizeReport: false,
};

function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isNonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

export function normaliseColor(value: unknown): string {
  if (typeof value !== 'string') return DEFAULT_HIGHLIGHT;
  const match = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(value.trim());
  if (!match) return DEFAULT_HIGHLIGHT;
  const digits = match[1].toLowerCase();
  return `#${digits.length === 3 ? [...digits].map((d) => d + d).join('') : digits}`;
}

export function clampUiScale(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return 1;
  return Math.min(UI_SCALE_MAX, Math.max(UI_SCALE_MIN, value));
}

export function clampCodeSize(value: number): number {
  if (!Number.isFinite(value)) return CODE_SIZE_DEFAULT;
  return Math.min(CODE_SIZE_MAX, Math.max(CODE_SIZE_MIN, Math.round(value)));
}

const STRING_KEYS = ['projectsRoot', 'compilerPath', 'assemblerPath', 'nasmPath', 'mameRomsPath'] as const;

export function readToolSettings(text: string | null): ToolSettings {
  const stored = parseJson(text);
  const settings = defaultToolSettings();
  if (!isRecord(stored)) return settings;
  const { emulatorPath, nesEmulatorPath, ...rest } = stored;
  const result: ToolSettings = { ...settings, ...rest } as ToolSettings;
  for (const key of STRING_KEYS) result[key] = typeof rest[key] === 'string' ? (rest[key] as string) : '';

  if (Array.isArray(rest.emulatorPaths)) result.emulatorPaths = rest.emulatorPaths.filter(isNonBlank);
  else result.emulatorPaths = isNonBlank(emulatorPath) ? [emulatorPath] : [];

  const selections: Record<string, string> = {};
  if (isRecord(rest.emulatorSelections)) {
    for (const [family, path] of Object.entries(rest.emulatorSelections)) if (isNonBlank(path)) selections[family] = path;
  }
  if (isNonBlank(nesEmulatorPath) && selections.nes === undefined) selections.nes = nesEmulatorPath;
  result.emulatorSelections = selections;

  result.keepAssembly = rest.keepAssembly === true;
  result.amigaEditors = rest.amigaEditors === true;
  result.uiScale = clampUiScale(rest.uiScale);
  result.highlightColor = normaliseColor(rest.highlightColor);
  return result;
}

export function readTheme(text: string | null): Theme {
  return text === 'light' ? 'light' : 'dark';
}

export function readEditorFontSize(text: string | null): number {
  if (text === null || text.trim() === '') return CODE_SIZE_DEFAULT;
  const value = Number(text);
  if (!Number.isFinite(value) || value <= 0) return CODE_SIZE_DEFAULT;
  return clampCodeSize(value);
}

export function readSetup(text: string | null): SetupState {
  return text === 'ready' || text === 'deferred' ? text : 'unset';
}

export function readCompilerBuildOptions(text: string | null): CompilerBuildOptions {
  const stored = parseJson(text);
  const options = { ...DEFAULT_COMPILER_BUILD_OPTIONS };
  if (!isRecord(stored)) return options;
  const pick = <K extends keyof CompilerBuildOptions>(key: K, allowed: readonly CompilerBuildOptions[K][]) => {
    if (allowed.includes(stored[key] as CompilerBuildOptions[K])) options[key] = stored[key] as CompilerBuildOptions[K];
  };
  pick('optimize', ['default', 'speed', 'size']);
  pick('arrayBase', ['0', '1']);
  pick('region', ['', 'REGION_NTSC', 'REGION_PAL']);
  for (const flag of ['debug', 'showWarnings', 'timings', 'sizeReport'] as const) pick(flag, [true, false]);
  return options;
}

export function readVerifiedTargets(text: string | null): string[] {
  const stored = parseJson(text);
  return Array.isArray(stored) ? stored.filter((value): value is string => typeof value === 'string') : [];
}

export function readRecentProjects(text: string | null): RecentProject[] {
  const stored = parseJson(text);
  if (!Array.isArray(stored)) return [];
  return stored
    .filter((entry): entry is RecentProject => isRecord(entry) && typeof entry.path === 'string' && typeof entry.name === 'string')
    .map(({ path, name }) => ({ path, name }))
    .slice(0, RECENT_PROJECTS_MAX);
}

// Adds an emulator folder unless the list already holds it.
export function addEmulatorFolder(list: readonly string[], folder: string): string[] {
  return list.includes(folder) ? [...list] : [...list, folder];
}

// The tool settings travel with the toolchain commands as JSON written back whole.
export function writeToolSettings(settings: ToolSettings): string {
  return JSON.stringify(settings);
}
