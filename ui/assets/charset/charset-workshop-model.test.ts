import { describe, expect, it } from 'vitest';
import { newCharsetAsset } from './charset-format';
import { unpackGlyph } from './glyph-bytes';
import {
  applyByteText,
  convertCharsetMode,
  copyGlyph,
  fillGlyph,
  firstCharsetFile,
  invertGlyph,
  loadedCharsetState,
  selectedByteText,
  variantInForce,
} from './charset-workshop-model';

describe('charset workshop', () => {
  it('takes the side from Open, then the asset, then the target', () => {
    const atari = newCharsetAsset('atari8');
    expect(variantInForce(null, atari, 'c64')).toBe('atari8');
    expect(variantInForce('c64', atari, 'atari8')).toBe('c64');
    expect(variantInForce(null, null, 'atari8')).toBe('atari8');
    expect(variantInForce(null, null, undefined)).toBe('c64');
  });

  it('selects the first glyph with ink on load and names what was loaded', () => {
    const asset = { ...newCharsetAsset('c64'), mode: 'standard' as const };
    asset.glyphs[0x41] = unpackGlyph([0x18, 0, 0, 0, 0, 0, 0, 0], 'standard');
    const state = loadedCharsetState(asset, 'atari8');
    expect([state.selected, state.activity, state.status]).toEqual([0x41, 'Loaded standard charset', 'Loaded from project']);
    expect(loadedCharsetState(null, 'atari8').activity).toBe('Blank tile set');
    expect(loadedCharsetState(null, undefined).activity).toBe('Blank character set');
  });

  it('applies typed bytes to the glyph, and keeps it on bad text', () => {
    const state = loadedCharsetState(null, 'c64');
    const updated = applyByteText(state, '$81 0x42 36 24 24 36 66 129');
    expect(selectedByteText(updated)).toBe('$81, $42, $24, $18, $18, $24, $42, $81');
    expect(updated.activity).toBe('Updated glyph 00 from byte data');
    const refused = applyByteText(updated, '12abc 1 2 3 4 5 6 7');
    expect(refused.glyphs).toBe(updated.glyphs);
    expect(refused.activity).toBe('Byte data must contain exactly 8 values from $00 to $FF');
  });

  it('converts modes, inverts with the pen, fills and copies', () => {
    let state = applyByteText(loadedCharsetState(null, 'c64'), '$C0 0 0 0 0 0 0 $03');
    state = convertCharsetMode(state, 'multicolor');
    expect(state.glyphs[0][0]).toEqual([1, 0, 0, 0]);
    expect(state.glyphs[0][7]).toEqual([0, 0, 0, 1]);
    state = { ...state, pen: 3 };
    state = invertGlyph(state);
    expect(state.glyphs[0][0]).toEqual([0, 3, 3, 3]);
    state = fillGlyph({ ...state, pen: 2 }, { x: 1, y: 0 });
    expect(state.glyphs[0][7]).toEqual([2, 2, 2, 0]);
    expect(fillGlyph(state, { x: 1, y: 0 })).toBe(state);
    state = copyGlyph({ ...state, copyTarget: 9 });
    expect(state.glyphs[9]).toEqual(state.glyphs[0]);
    expect(state.activity).toBe('Copied glyph 00 to glyph 09');
    expect(convertCharsetMode(state, 'multicolor')).toBe(state);
  });

  it('takes the first droppable file', () => {
    const files = [{ name: 'a.png' }, { name: 'font.64c' }, { name: 'x.c64charset.json' }];
    expect(firstCharsetFile(files)?.name).toBe('font.64c');
    expect(firstCharsetFile([{ name: 'tiles.ATARI8TILES' }])?.name).toBe('tiles.ATARI8TILES');
    expect(firstCharsetFile([{ name: 'notes.json' }])).toBeNull();
  });
});
