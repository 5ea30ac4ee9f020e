// The Select tool of the pixel workshops: drag a rectangle on the grid, then Ctrl+C, Ctrl+X,
// Ctrl+V, Delete, the arrow keys, or drag inside it to move it; flip and turn it from the
// toolbar. Every change of the pixels is one undo step (a drag records once, at its start).
// Copy also puts the clip on the system clipboard as a PNG, in the grid's colours.
import { useEffect, useRef, useState } from 'react';
import { encodePng } from '../assets/image/png';
import { hexRgb } from '../assets/image/fit';
import type { Cell } from './strokes';
import {
  clipRect,
  copyRect,
  fillRect,
  flipClip,
  moveRect,
  pasteClip,
  rectBetween,
  rotateClip,
  storeClip,
  storedClip,
  transformRect,
  type Clip,
  type Rect,
} from './pixel-selection';

export interface PixelSelectionOptions {
  /** Keys and mouse act only while the workshop is open. */
  active: boolean;
  /** The clipboard a clip goes to: one per workshop kind. */
  kind: string;
  /** The pixels now, rows of values. */
  grid(): number[][];
  /** Writes new pixels; `record` false joins the undo step of the drag it belongs to. */
  apply(grid: number[][], activity: string, record: boolean): void;
  /** CSS colours by value, for the PNG copy. */
  colours(): readonly string[];
  /** Says what happened. */
  report(activity: string): void;
  /** What the grid's units are called in messages ("pixels" unless given). */
  unit?: string;
}

const inField = (target: EventTarget | null) => Boolean((target as HTMLElement | null)?.closest?.('input, textarea, select, [contenteditable="true"]'));

async function clipToClipboard(clip: Clip, colours: readonly string[]): Promise<boolean> {
  const width = clip[0]?.length ?? 0;
  const data = new Uint8ClampedArray(width * clip.length * 4);
  clip.forEach((row, y) => row.forEach((value, x) => data.set([...hexRgb(colours[value] ?? '#000000'), value === 0 ? 0 : 255], (y * width + x) * 4)));
  try {
    const png = encodePng({ width, height: clip.length, data });
    await navigator.clipboard.write([new ClipboardItem({ 'image/png': new Blob([png as Uint8Array<ArrayBuffer>], { type: 'image/png' }) })]);
    return true;
  } catch {
    return false;
  }
}

export function usePixelSelection(options: PixelSelectionOptions) {
  const [selecting, setSelecting] = useState(false);
  const [rect, setRect] = useState<Rect | null>(null);
  const latest = useRef({ options, rect, selecting });
  latest.current = { options, rect, selecting };
  const drag = useRef<{ mode: 'select' | 'move'; from: Cell; grid: number[][]; rect: Rect; moved: boolean } | null>(null);
  const size = (r: Rect) => `${r.width} × ${r.height} ${latest.current.options.unit ?? 'pixels'}`;

  const copy = (cut: boolean) => {
    const { options: o, rect: r } = latest.current;
    if (!r) return;
    const clip = copyRect(o.grid(), r);
    storeClip(o.kind, clip);
    if (cut) o.apply(fillRect(o.grid(), r), `Cut ${size(r)}`, true);
    void clipToClipboard(clip, o.colours()).then((ok) => {
      const what = `${cut ? 'Cut' : 'Copied'} ${size(r)}`;
      o.report(ok ? `${what}, also on the clipboard as a PNG` : `${what} (the system clipboard did not take the PNG)`);
    });
  };
  const paste = () => {
    const { options: o, rect: r } = latest.current;
    const clip = storedClip(o.kind);
    if (!clip) return o.report('Nothing copied yet: select pixels and press Ctrl+C.');
    const at = clipRect(clip, r?.x ?? 0, r?.y ?? 0);
    o.apply(pasteClip(o.grid(), clip, at.x, at.y), `Pasted ${size(at)} at ${at.x}, ${at.y}`, true);
    setRect(at);
    setSelecting(true);
  };
  const erase = () => {
    const { options: o, rect: r } = latest.current;
    if (r) o.apply(fillRect(o.grid(), r), `Cleared ${size(r)}`, true);
  };
  const move = (dx: number, dy: number) => {
    const { options: o, rect: r } = latest.current;
    if (!r) return;
    const moved = moveRect(o.grid(), r, dx, dy);
    o.apply(moved.grid, `Moved the selection to ${moved.rect.x}, ${moved.rect.y}`, true);
    setRect(moved.rect);
  };
  const transform = (change: (clip: Clip) => Clip, words: string) => {
    const { options: o, rect: r } = latest.current;
    if (!r) return;
    const done = transformRect(o.grid(), r, change);
    o.apply(done.grid, `${words} ${size(r)}`, true);
    setRect(done.rect);
  };

  useEffect(() => {
    if (!options.active) return undefined;
    const key = (event: KeyboardEvent) => {
      if (inField(event.target) || event.altKey) return;
      const { rect: r, selecting: on } = latest.current;
      const control = event.ctrlKey || event.metaKey;
      const letter = event.key.toLowerCase();
      let handled = true;
      if (control && letter === 'c' && r) copy(false);
      else if (control && letter === 'x' && r) copy(true);
      // With the Select tool on, Ctrl+V pastes copied pixels; otherwise it imports a picture.
      else if (control && letter === 'v' && on) paste();
      else if (!control && (event.key === 'Delete' || event.key === 'Backspace') && r) erase();
      else if (!control && event.key === 'Escape' && r) setRect(null);
      else if (!control && r && event.key.startsWith('Arrow')) move(event.key === 'ArrowLeft' ? -1 : event.key === 'ArrowRight' ? 1 : 0, event.key === 'ArrowUp' ? -1 : event.key === 'ArrowDown' ? 1 : 0);
      else handled = false;
      if (handled) event.preventDefault();
    };
    document.addEventListener('keydown', key);
    return () => document.removeEventListener('keydown', key);
  }, [options.active]); // eslint-disable-line react-hooks/exhaustive-deps

  /** The grid's strokes while the Select tool is on: a new rectangle, or a move from inside one. */
  const onStroke = (cell: Cell | null, phase: 'start' | 'move' | 'end') => {
    const { options: o, rect: r } = latest.current;
    if (phase === 'end' || !cell) {
      const done = drag.current;
      drag.current = null;
      if (done?.mode === 'select') o.report(`Selected ${size(latest.current.rect ?? done.rect)}`);
      return;
    }
    if (phase === 'start') {
      const inside = r && cell.x >= r.x && cell.x < r.x + r.width && cell.y >= r.y && cell.y < r.y + r.height;
      drag.current = inside ? { mode: 'move', from: cell, grid: o.grid(), rect: r, moved: false } : { mode: 'select', from: cell, grid: [], rect: rectBetween(cell, cell), moved: false };
      if (!inside) setRect(rectBetween(cell, cell));
      return;
    }
    const now = drag.current;
    if (!now) return;
    if (now.mode === 'select') return setRect(rectBetween(now.from, cell));
    const moved = moveRect(now.grid, now.rect, cell.x - now.from.x, cell.y - now.from.y);
    o.apply(moved.grid, `Moved the selection to ${moved.rect.x}, ${moved.rect.y}`, !now.moved);
    now.moved = true;
    setRect(moved.rect);
  };

  return {
    selecting,
    rect,
    setSelecting: (on: boolean) => {
      setSelecting(on);
      if (!on) setRect(null);
    },
    clear: () => setRect(null),
    onStroke,
    copy: () => copy(false),
    cut: () => copy(true),
    paste,
    erase,
    flip: (axis: 'horizontal' | 'vertical') => transform((clip) => flipClip(clip, axis), axis === 'horizontal' ? 'Flipped across' : 'Flipped up and down'),
    rotate: () => transform(rotateClip, 'Turned'),
  };
}

/** The selection's frame over a grid of cells `cellWidth` × `cellHeight` screen pixels. */
export function SelectionFrame({ rect, cellWidth, cellHeight }: { rect: Rect | null; cellWidth: number; cellHeight: number }) {
  if (!rect) return null;
  return (
    <div
      className="pixel-selection-frame"
      data-testid="pixel-selection"
      style={{ position: 'absolute', left: rect.x * cellWidth, top: rect.y * cellHeight, width: rect.width * cellWidth, height: rect.height * cellHeight, pointerEvents: 'none', outline: '2px dashed #ffd54a', boxShadow: '0 0 0 1px #000' }}
    />
  );
}

/** The Select tool's buttons: the tool itself, then what acts on a selection. */
export function SelectionButtons({ selection }: { selection: ReturnType<typeof usePixelSelection> }) {
  const none = selection.rect === null;
  return (
    <>
      <button type="button" className={`button${selection.selecting ? ' is-active' : ''}`} aria-pressed={selection.selecting} onClick={() => selection.setSelecting(!selection.selecting)}>
        ⬚ Select
      </button>
      {selection.selecting && (
        <>
          <button type="button" className="button" disabled={none} onClick={selection.copy} title="Ctrl+C">Copy</button>
          <button type="button" className="button" disabled={none} onClick={selection.cut} title="Ctrl+X">Cut</button>
          <button type="button" className="button" onClick={selection.paste} title="Ctrl+V">Paste</button>
          <button type="button" className="button" disabled={none} onClick={() => selection.flip('horizontal')}>Flip ↔</button>
          <button type="button" className="button" disabled={none} onClick={() => selection.flip('vertical')}>Flip ↕</button>
          <button type="button" className="button" disabled={none} onClick={selection.rotate}>Turn ↻</button>
        </>
      )}
    </>
  );
}

/** Drawing tool buttons beside the Select tool: choosing one puts the selection away. */
export function PenToolButtons<T extends string>({ tools, tool, selection, onTool }: { tools: readonly (readonly [T, string])[]; tool: T; selection: ReturnType<typeof usePixelSelection>; onTool(tool: T): void }) {
  return (
    <>
      {tools.map(([key, label]) => {
        const pressed = tool === key && !selection.selecting;
        return (
          <button
            key={key}
            type="button"
            className={`button${pressed ? ' is-active' : ''}`}
            aria-pressed={pressed}
            onClick={() => {
              selection.setSelecting(false);
              onTool(key);
            }}
          >
            {label}
          </button>
        );
      })}
      <SelectionButtons selection={selection} />
    </>
  );
}
