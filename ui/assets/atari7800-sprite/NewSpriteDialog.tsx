// The New Sprite dialog of the Atari 7800 Sprite Workshop: the name, the output (a base-API
// shape or a kernel object), and for a kernel object its MARIA mode and cell grid. Sizes stop
// at 16 scanlines, the tallest zone MARIA shows, so every size offered reads back.
import { useId, useState } from 'react';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import type { SpriteCreateOptions, SpriteOutput } from './atari7800-sprite-format';
import { MARIA_MODES, type MariaModeName } from './maria-modes';

export const SPRITE_SIZES: readonly { label: string; cols: number; rows: number }[] = [
  { label: '8 x 8', cols: 1, rows: 1 },
  { label: '16 x 8', cols: 2, rows: 1 },
  { label: '8 x 16', cols: 1, rows: 2 },
  { label: '16 x 16', cols: 2, rows: 2 },
  { label: '32 x 16', cols: 4, rows: 2 },
];

export const sizeEntry = ({ label, cols, rows }: { label: string; cols: number; rows: number }) =>
  `${label} pixels - ${cols} MARIA byte(s) across (${4 * cols} cells, ${8 * cols} screen px) x ${8 * rows} scanline(s) in a 160 mode`;

export const modeEntry = (name: MariaModeName) => {
  const mode = MARIA_MODES.find((entry) => entry.name === name) ?? MARIA_MODES[0];
  return mode.family === 160
    ? `${mode.name} - ${mode.screenPixelsPerArtPixel}:1 pixels, ${mode.bitsPerPixel} bits a pixel`
    : `${mode.name} - square pixels, ${mode.bitsPerPixel} bit(s) a pixel`;
};

export interface NewSpriteDialogProps {
  onCreate(name: string, options: SpriteCreateOptions): Promise<void>;
  onCancel(): void;
}

export function NewSpriteDialog({ onCreate, onCancel }: NewSpriteDialogProps) {
  const [output, setOutput] = useState<SpriteOutput>('kernel');
  const [mode, setMode] = useState<MariaModeName>('160B');
  const [size, setSize] = useState('16 x 16');
  const outputId = useId();
  const modeId = useId();
  const sizeId = useId();
  const api = output === 'api';
  const chosen = SPRITE_SIZES.find((entry) => entry.label === size) ?? SPRITE_SIZES[3];
  return (
    <NewAssetDialog
      eyebrow="Atari 7800 Sprite Workshop"
      title="New Sprite"
      text="Create and save a blank Atari 7800 sprite in the current project."
      fieldLabel="Sprite name"
      initialName="sprite.atari7800sprite.json"
      submitLabel="Create Sprite"
      onCancel={onCancel}
      onSubmit={async (typed) => {
        if (typed.trim() === '' || /[\\/]/.test(typed)) return 'Enter a sprite name without folder separators.';
        await onCreate(typed.trim(), api ? { output } : { output, mode, cellCols: chosen.cols, cellRows: chosen.rows });
        return null;
      }}
    >
      <label className="field-title" htmlFor={outputId}>
        Output
      </label>
      <select
        id={outputId}
        className="text-input"
        value={output}
        onChange={(event) => {
          const next = event.target.value as SpriteOutput;
          setOutput(next);
          if (next === 'api') setSize('8 x 8');
          else if (size === '8 x 8') setSize('16 x 16');
        }}
      >
        <option value="kernel">Custom MARIA kernel - any size, 1 or 2 bits</option>
        <option value="api">Base sprite API - 8x8, 1 bit</option>
      </select>
      <p className="field-help">
        The base API installs an 8 x 8 one-bit shape with SPRITE_DATA_8X8 and allows four sprites. A kernel asset is any cell grid, exported as raw rows for a display list you write.
      </p>
      <label className="field-title" htmlFor={modeId}>
        Video mode
      </label>
      <select id={modeId} className="text-input" disabled={api} value={api ? '160A' : mode} onChange={(event) => setMode(event.target.value as MariaModeName)}>
        {MARIA_MODES.map((entry) => (
          <option key={entry.name} value={entry.name}>
            {modeEntry(entry.name)}
          </option>
        ))}
      </select>
      <p className="field-help">
        MARIA&apos;s read mode. In a 160 mode one byte is four 2-bit cells and each cell is TWO screen pixels wide, so the art is 2:1; a 320 mode is square. 320A and 320C are one bit per pixel. CTRL bits 1-0 pick the mode; the header&apos;s WM bit picks write mode.
      </p>
      <label className="field-title" htmlFor={sizeId}>
        Size
      </label>
      <select id={sizeId} className="text-input" disabled={api} value={api ? '8 x 8' : size} onChange={(event) => setSize(event.target.value)}>
        {SPRITE_SIZES.map((entry) => (
          <option key={entry.label} value={entry.label}>
            {sizeEntry(entry)}
          </option>
        ))}
      </select>
      <p className="field-help">
        Sizes count 8 x 8 cells. The object is that wide on screen whether or not the art fills it, and at most 16 scanlines tall: a MARIA zone is 1 to 16 lines.
      </p>
    </NewAssetDialog>
  );
}
