import { describe, expect, it } from 'vitest';
import { createdSprite, newApiSprite, type Atari7800Sprite } from './atari7800-sprite-format';
import { canvasCells, canvasShape, canvasValues, coverageText, paintSprite, penValues, toolbarTexts, writeCanvasValues } from './atari7800-sprite-editor-model';
import type { MariaModeName } from './maria-modes';

const kernel = (mode: MariaModeName, cellCols = 1): Atari7800Sprite => ({ ...createdSprite({ output: 'kernel', mode, cellCols, cellRows: 1 }), mode });

describe('Atari 7800 sprite canvas', () => {
  it.each([
    // A 160 pixel is two art pixels drawn 2:1; 320 pixels and api shapes are one art pixel.
    ['160A', 'kernel', { columns: 8, rows: 8, cellAspect: 2 }, [0, 1, 2, 3]],
    ['160B', 'kernel', { columns: 8, rows: 8, cellAspect: 2 }, [0, 1, 2, 3]],
    ['320C', 'kernel', { columns: 16, rows: 8, cellAspect: 1 }, [0, 1]],
    ['320B', 'kernel', { columns: 16, rows: 8, cellAspect: 1 }, [0, 1, 2, 3]],
    ['160A', 'api', { columns: 8, rows: 8, cellAspect: 2 }, [0, 1]],
  ] as const)('%s %s', (mode, output, shape, pens) => {
    const sprite = output === 'api' ? newApiSprite() : kernel(mode, 2);
    expect(canvasShape(sprite)).toEqual(shape);
    expect(penValues(sprite)).toEqual(pens);
  });

  it('paints both art pixels of a 160 pixel, and one art pixel in a 320 mode', () => {
    const base = kernel('160A');
    const painted = paintSprite(base, 0, 'draw', 3, 1, 0);
    expect(painted.frames[0][0]).toEqual([0, 0, 3, 3, 0, 0, 0, 0]);
    expect(painted.frames[0].slice(1)).toEqual(base.frames[0].slice(1));
    expect(painted.frames[1]).toBe(base.frames[1]);
    expect(paintSprite(kernel('320B'), 0, 'draw', 1, 1, 0).frames[0][0]).toEqual([0, 1, 0, 0, 0, 0, 0, 0]);
    // Painting what is already there is no change (no undo step).
    expect(paintSprite(painted, 0, 'draw', 3, 1, 0)).toBe(painted);
    expect(paintSprite(painted, 0, 'draw', 3, 9, 0)).toBe(painted);
  });

  it('fills the region of 160 pixels, a mixed pair counting as its larger value', () => {
    const sprite = kernel('160A');
    const wall = { ...sprite, frames: [sprite.frames[0].map((row) => [0, 0, 0, 2, 0, 0, 0, 0].map((v, x) => (x < row.length ? v : 0)))] };
    const filled = paintSprite(wall, 0, 'fill', 1, 0, 0);
    expect(filled.frames[0][0]).toEqual([1, 1, 0, 2, 0, 0, 0, 0]);
    expect(filled.frames[0][7]).toEqual([1, 1, 0, 2, 0, 0, 0, 0]);
  });

  it('shows 320B in palette 0 or 4, as MARIA reads it', () => {
    const sprite = { ...paintSprite(kernel('320B'), 0, 'draw', 3, 0, 0), palette: 5 };
    // The lit pixel's word is written, so its unlit partner shows the background (entry 0);
    // the next word is not written and stays transparent.
    expect(canvasCells(sprite, sprite.frames[0]).slice(0, 3)).toEqual([1 + 4 * 4 + 3, 1 + 4 * 4, 0]);
  });
});

describe('Atari 7800 sprite texts', () => {
  it('gives the toolbar and coverage figures', () => {
    const sprite = kernel('160A', 2);
    const drawn = paintSprite(paintSprite(sprite, 0, 'draw', 2, 1, 2), 0, 'draw', 2, 5, 4);
    expect(toolbarTexts(sprite)).toEqual(['16 × 8 art pixels · 16 × 8 screen pixels · 2 × 1 cells', '160A · 2 MARIA byte(s) across (8 cells) · 2:1 pixels · three colours plus transparent']);
    expect(coverageText(sprite, sprite.frames[0])).toBe('Empty · object is 8 cells wide');
    expect(coverageText(drawn, drawn.frames[0])).toBe('Art fills 5 of 8 cells · 10 of 16 screen px · 3 of 8 lines');
    expect(toolbarTexts(kernel('320B'))[1]).toBe('320B · 2 MARIA byte(s) across (8 pixels) · square pixels (1:1) · three colours plus transparent');
  });
});

describe('Atari 7800 sprite selections', () => {
  it('writes only the canvas cells that changed, to both art pixels of a 160 pixel', () => {
    const base = kernel('160A', 2);
    // Art pixels 0 and 1 differ (1 and 3): one 160 pixel showing 3.
    const frame = base.frames[0].map((row, y) => row.map((_, x) => (y === 0 && x === 0 ? 1 : y === 0 && x === 1 ? 3 : 0)));
    const sprite = { ...base, frames: [frame, ...base.frames.slice(1)] };
    const values = canvasValues(frame, 2).map((row) => row.slice());
    expect(values[0].slice(0, 2)).toEqual([3, 0]);
    values[0][1] = 2;
    const written = writeCanvasValues(sprite, 0, values).frames[0][0];
    // The untouched pair keeps its two values; the changed one gets 2 in both art pixels.
    expect(written.slice(0, 4)).toEqual([1, 3, 2, 2]);
  });
});
