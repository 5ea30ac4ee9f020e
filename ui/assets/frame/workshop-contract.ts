// The contract between a workshop and the host that shows it. A workshop is a React component
// taking `WorkshopProps`; the host gives it the asset to show and the file flows it may use,
// and the workshop reports back whether it holds unsaved edits so the host can ask before
// discarding them. A callback the host leaves out means
// the operation is unavailable there (the browser preview, or no open project), and the
// workshop must still work without it.
import type { ComponentType } from 'react';
import type { EditHistory } from '../../common/edit-history';
import type { WorkshopKey } from './workshops';

/** One asset offered to a multi-asset export. */
export interface ExportSource<Asset = unknown> {
  /** The absolute path, or "current" for an unsaved asset. */
  id: string;
  /** The file name with its extension, or "sprite" for an unsaved asset. */
  name: string;
  project: Asset;
}

/** A charset offered to the C64 tile map. */
export interface CharsetSource<Asset = unknown> extends ExportSource<Asset> {
  /** Project-relative path. */
  path: string;
}

/** Eight palettes of background and three colours, 0 to 255 each. */
export type SharedPaletteTable = number[][];

/** A file dropped on the workbench over a workshop, imported once per id. */
export interface DropRequest {
  id: number;
  name: string;
  bytes: Uint8Array;
  /** Set when the file never arrived (the project import could not copy it): the reason. */
  failure?: string;
}

/** Files that travel with an include: the Amiga sample bank of a song. */
export interface IncludeExtras {
  bank?: { name: string; bytes: Uint8Array };
}

/** What a workshop tells the host about its editing state. */
export interface WorkshopStatus {
  /** The asset differs from what was last loaded or saved. */
  dirty: boolean;
  /** The workshop's own Save; true once the asset is on disk. */
  save?(): Promise<boolean>;
  /** For a workshop that auto-saves: whether its newest edit is not on disk yet, asked now. */
  unwritten?(): boolean;
}

export interface WorkshopProps<Asset = unknown> {
  /** The workshop is the visible one. */
  isOpen: boolean;
  /** "Back to code". */
  onClose(): void;
  /** Reports unsaved edits whenever that changes, so the host can ask before discarding them. */
  onStatusChange?(status: WorkshopStatus): void;
  /** A history the host keeps for the workshop; a workshop without one may keep its own (common/edit-history). */
  editHistory?: EditHistory;

  onCreateSprite?(name: string, options?: unknown): Promise<boolean>;
  /** The charset workshop passes `{ variant }`, the side the new file takes. */
  onCreateCharset?(name: string, options?: unknown): Promise<boolean>;
  onCreateTileMap?(name: string): Promise<boolean>;
  onCreateShapes?(name: string): Promise<boolean>;
  onCreateSound?(name: string): Promise<boolean>;
  onCreateMusic?(name: string): Promise<boolean>;

  /** Desktop only: the save flow. Resolves the absolute path written, or null. */
  onSaveProject?(asset: Asset): Promise<string | null>;
  /** Desktop only, while the workshop has a current file: a silent save to it. */
  onAutoSaveProject?(asset: Asset): Promise<string | null>;
  /** Desktop with an open project: writes `src/{name}` after the overwrite check (and a song's sample bank beside it). */
  onExportInclude?(name: string, text: string, extra?: IncludeExtras): Promise<string | null>;
  /** File names of the existing includes of this workshop's kind. */
  onLoadExportNames?(): Promise<string[]>;
  /** Every project asset of this workshop's type, the given one standing for the current file. */
  onLoadExportSources?(current: Asset): Promise<ExportSource<Asset>[]>;

  /** The asset to show; a new value (null included) replaces the workshop's editing state. */
  loadedProject: Asset | null;
  /** The current file's name, shown in the heading (charset, shapes, SID music). */
  loadedFileName?: string | null;
  /** The build target's display name (charset, shapes, Apple II). */
  targetLabel?: string;
  /** The Sound Editor's and Music Workshop's machine: the Tools-menu choice or the opened sound's own. */
  workshopTarget?: string;
  /** The project's build target (the Music Workshop's export choices follow it). */
  buildTarget?: string;
  /** The Music Workshop: the compiler's version text from the last tool check, empty when unknown. */
  compilerVersion?: string;
  /** The charset workshop's variant. */
  target?: 'c64' | 'atari8';
  onImportFile?(): Promise<void>;
  /** The SID Music Workshop: an imported tune became a new asset without a file. */
  onImportAsNew?(asset: Asset): void;
  /** Asks the discard question when the workshop holds unsaved edits; true to go ahead. */
  onConfirmDiscard?(): Promise<boolean>;
  /** The SID Music Workshop: a tune file dropped on it; the Music Workshop: a MIDI file, module or sample. */
  dropRequest?: DropRequest | null;
  onLoadExportIncludeText?(name: string): Promise<string | null>;
  onLoadCharsetSources?(): Promise<CharsetSource[]>;
  sharedPalettes?: SharedPaletteTable | null;
  onSharedPalettesChange?(table: SharedPaletteTable): void;
}

/** A workshop's module: the host imports it the first time the workshop opens. */
export interface WorkshopModule {
  default: ComponentType<WorkshopProps<any>>;
}

export type WorkshopLoader = () => Promise<WorkshopModule>;

/** Whether a key's workshop is built into this version; others show a placeholder. */
export type WorkshopRegistry = Partial<Record<WorkshopKey, WorkshopLoader>>;

/**
 * What the host needs to know to create, read and write one workshop's asset files. The three
 * go together: whatever `fresh` makes or `parse` reads, `serialise` writes as a file that
 * `parse` reads back to the same asset. The host writes every asset file through it.
 */
export interface AssetFormat<Asset = unknown> {
  /** Reads an asset file strictly; throws an Error whose message is one sentence for the user. */
  parse(text: string, path: string): Asset;
  /** The file text of an asset: the format's own form, two-space JSON and one line feed. */
  serialise(asset: Asset): string;
  /** The `format` tags of the files it reads, so a refusal can come from the right reader. */
  formatTags?: readonly string[];
  /** Files read as bytes (a ".64c" charset dump), converted into the asset. */
  binary?: { extensions: readonly string[]; parse(bytes: Uint8Array, path: string): Asset };
  /** A fresh asset for a create, given the new file's name. */
  fresh(fileName: string, context: FreshAssetContext): Asset;
}

export interface FreshAssetContext {
  /** The manifest's first charset (project-relative), for the C64 tile map. */
  firstCharset?: string;
  sharedPalettes?: SharedPaletteTable;
  /** Extra options a workshop passed to its create callback. */
  options?: unknown;
}

export type FormatLoader = () => Promise<AssetFormat<any>>;
