// The C64 sprite workshop's editing state and its actions, as pure functions from state
// to state. The view sends every change through one entry point that records an undo
// step (frames and mode) before the actions marked undoable.
import { c64Colour } from '../../common/c64-palette';
import { floodFill4 } from '../../common/flood-fill';
import { blankFrame, indexAfterDelete, withFrameCopied, withoutFrame } from '../../common/frame-list';
import { paintCells, type Cell } from '../../common/strokes';
import { newC64Sprite, type C64SpriteAsset } from './sprite-format';
import { MODE_CONVERTED_STATUS, convertSpriteFrame } from './sprite-mode';
import { SPRITE_ROWS, spriteColumns, type SpriteFrame, type SpriteMode } from './sprite-pattern';

export type SpriteTool = 'draw' | 'erase' | 'fill';
export type ColourRole = 'sprite' | 'shared0' | 'shared1';

export interface SpriteWorkshopState {
  asset: C64SpriteAsset;
  current: number;
  copyTarget: number;
  pen: number;
  tool: SpriteTool;
  role: ColourRole;
  previewFrame: number;
  status: string;
}

/** What an undo step keeps: the frames together with the mode they were drawn in. */
export interface SpriteSnapshot {
  mode: SpriteMode;
  frames: SpriteFrame[];
}

export function snapshotOf(state: SpriteWorkshopState): SpriteSnapshot {
  return { mode: state.asset.mode, frames: state.asset.frames };
}

export function restoreSnapshot(state: SpriteWorkshopState, snapshot: SpriteSnapshot): SpriteWorkshopState {
  const count = snapshot.frames.length;
  return {
    ...state,
    asset: { ...state.asset, mode: snapshot.mode, frames: snapshot.frames },
    current: Math.min(state.current, count - 1),
    previewFrame: Math.min(state.previewFrame, count - 1),
    copyTarget: Math.min(state.copyTarget, count - 1),
    pen: snapshot.mode === 'standard' && state.pen !== 0 ? Math.min(state.pen, 2) : state.pen,
  };
}

/** The state after a load (or a fresh sprite for null). */
export function loadedSpriteState(asset: C64SpriteAsset | null, status = asset ? 'Loaded from project' : ''): SpriteWorkshopState {
  return {
    asset: asset ?? newC64Sprite(),
    current: 0,
    copyTarget: 1,
    pen: 1,
    tool: 'draw',
    role: 'sprite',
    previewFrame: 0,
    status,
  };
}

function withFrames(state: SpriteWorkshopState, frames: SpriteFrame[]): SpriteWorkshopState {
  return { ...state, asset: { ...state.asset, frames } };
}

export function replaceFrame(state: SpriteWorkshopState, index: number, frame: SpriteFrame): SpriteWorkshopState {
  return withFrames(state, state.asset.frames.map((existing, position) => (position === index ? frame : existing)));
}

/** Paints cells of the current frame with the tool: draw writes the pen, erase writes 0. */
export function paintSprite(state: SpriteWorkshopState, cells: readonly Cell[]): SpriteWorkshopState {
  const frame = state.asset.frames[state.current];
  const painted = paintCells(frame, cells, state.tool === 'erase' ? 0 : state.pen);
  return painted === frame ? state : replaceFrame(state, state.current, painted as SpriteFrame);
}

export function fillSprite(state: SpriteWorkshopState, cell: Cell): SpriteWorkshopState {
  const frame = state.asset.frames[state.current];
  const filled = floodFill4(frame, cell.x, cell.y, state.pen);
  return filled === frame ? state : replaceFrame(state, state.current, filled as SpriteFrame);
}

export function convertSpriteMode(state: SpriteWorkshopState, to: SpriteMode): SpriteWorkshopState {
  if (state.asset.mode === to) return state;
  return {
    ...state,
    asset: { ...state.asset, mode: to, frames: state.asset.frames.map((frame) => convertSpriteFrame(frame, to)) },
    current: 0,
    previewFrame: 0,
    pen: 1,
    role: 'sprite',
    status: MODE_CONVERTED_STATUS[to],
  };
}

function blank(state: SpriteWorkshopState): SpriteFrame {
  return blankFrame(spriteColumns(state.asset.mode), SPRITE_ROWS);
}

export function addSpriteFrame(state: SpriteWorkshopState): SpriteWorkshopState {
  const frames = [...state.asset.frames, blank(state)];
  return { ...withFrames(state, frames), current: frames.length - 1, previewFrame: frames.length - 1 };
}

export function deleteSpriteFrame(state: SpriteWorkshopState, index: number): SpriteWorkshopState {
  if (state.asset.frames.length <= 1) return state;
  const frames = withoutFrame(state.asset.frames, index);
  return {
    ...withFrames(state, frames),
    current: indexAfterDelete(state.current, index, frames.length),
    previewFrame: indexAfterDelete(state.previewFrame, index, frames.length),
    copyTarget: Math.min(state.copyTarget, frames.length - 1),
  };
}

export function copySpriteFrame(state: SpriteWorkshopState): SpriteWorkshopState {
  if (state.copyTarget === state.current) return state;
  return withFrames(state, withFrameCopied(state.asset.frames, state.current, state.copyTarget));
}

export function clearSpriteFrame(state: SpriteWorkshopState): SpriteWorkshopState {
  return replaceFrame(state, state.current, blank(state));
}

export function flipSpriteFrame(state: SpriteWorkshopState): SpriteWorkshopState {
  const frame = state.asset.frames[state.current].map((row) => row.slice().reverse());
  return { ...replaceFrame(state, state.current, frame), status: `Flipped frame ${state.current + 1} horizontally` };
}

/** Imported frames: one picture replaces the current frame, several replace the list. */
export function importSpriteFrames(state: SpriteWorkshopState, frames: SpriteFrame[], fileNames: string[]): SpriteWorkshopState {
  if (frames.length === 1) {
    return { ...replaceFrame(state, state.current, frames[0]), status: `Imported ${fileNames[0]} into frame ${state.current + 1}` };
  }
  return {
    ...withFrames(state, frames),
    current: 0,
    previewFrame: 0,
    copyTarget: Math.min(state.copyTarget, frames.length - 1),
    status: fileNames.length === 1 ? `Imported ${fileNames[0]} as a ${frames.length}-frame sprite` : `Imported ${fileNames.length} images as a ${frames.length}-frame sprite`,
  };
}

export interface ColourSlot {
  label: string;
  pen: number;
  role: ColourRole | null;
}

export function colourSlots(mode: SpriteMode): ColourSlot[] {
  if (mode === 'standard') {
    return [
      { label: 'Transparent', pen: 0, role: null },
      { label: 'Sprite colour', pen: 2, role: 'sprite' },
    ];
  }
  return [
    { label: 'Transparent', pen: 0, role: null },
    { label: 'Shared 0', pen: 1, role: 'shared0' },
    { label: 'Sprite colour', pen: 2, role: 'sprite' },
    { label: 'Shared 1', pen: 3, role: 'shared1' },
  ];
}

export function chooseSlot(state: SpriteWorkshopState, slot: ColourSlot): SpriteWorkshopState {
  return { ...state, pen: slot.pen, role: slot.role ?? state.role };
}

const ROLE_FIELD: Record<ColourRole, 'spriteColor' | 'shared0' | 'shared1'> = {
  sprite: 'spriteColor',
  shared0: 'shared0',
  shared1: 'shared1',
};

export function colourOfRole(asset: C64SpriteAsset, role: ColourRole): number {
  return asset[ROLE_FIELD[role]];
}

export function setRoleColour(state: SpriteWorkshopState, colour: number): SpriteWorkshopState {
  return { ...state, asset: { ...state.asset, [ROLE_FIELD[state.role]]: colour } };
}

/**
 * Whether setting a colour now shows the once-only note on the chip-wide shared colours:
 * a shared colour, in multicolour, and never shown before in the application's life.
 */
export function showsSharedColourNotice(role: ColourRole, mode: SpriteMode, seenBefore: boolean): boolean {
  return role !== 'sprite' && mode === 'multicolor' && !seenBefore;
}

/** The centre status line: frame, ink count and how many codes the mode shows. */
export function spriteStatusLine(state: SpriteWorkshopState): string {
  const frame = state.asset.frames[state.current] ?? [];
  const ink = frame.reduce((sum, row) => sum + row.filter((value) => value !== 0).length, 0);
  const multicolour = state.asset.mode === 'multicolor';
  return `Frame ${state.current + 1} · ${ink} ${multicolour ? 'ink cells' : 'set pixels'} · ${multicolour ? '4 codes · 3 visible' : '2 codes · 1 visible'}`;
}

/**
 * The drawing grid's width in CSS pixels, kept square-ish: the width the grid's container
 * offers, at most 720, and no more than the height below the grid allows for 24 × 21
 * cells, though at least 336 for that.
 */
export function spriteGridWidth(availableWidth: number, availableHeight: number): number {
  return Math.floor(Math.min(720, availableWidth, Math.max(336, (availableHeight * 24) / 21)));
}

/** The drawing grid's ground, where the sprite is transparent. */
export const SPRITE_GROUND = '#15171d';

/** The colour each value shows: the ground for 0, then the sprite's colours. */
export function gridColours(asset: C64SpriteAsset): string[] {
  const sprite = c64Colour(asset.spriteColor).rgb;
  if (asset.mode === 'standard') return [SPRITE_GROUND, sprite, sprite, sprite];
  return [SPRITE_GROUND, c64Colour(asset.shared0).rgb, sprite, c64Colour(asset.shared1).rgb];
}
