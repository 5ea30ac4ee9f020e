import { describe, expect, it } from 'vitest';
import { INVALID_SPRITE_DATA, INVALID_SPRITE_FILE, newC64Sprite, readC64Sprite, serialiseC64Sprite } from './sprite-format';
import { blankSpriteFrame, packSpriteFrame, readRawSpriteBytes, unpackSpriteFrame } from './sprite-pattern';

const pattern = Array.from({ length: 63 }, (_, index) => (index * 37) & 0xff);

describe('sprite pattern bytes', () => {
  it('packs the leftmost pixel into bit 7 and cells as bit pairs', () => {
    const standard = blankSpriteFrame('standard');
    standard[0].fill(1, 0, 8);
    standard[0][8] = 3;
    expect(packSpriteFrame(standard, 'standard').slice(0, 3)).toEqual([0xff, 0x80, 0x00]);
    const multi = blankSpriteFrame('multicolor');
    multi[0].splice(0, 4, 1, 2, 3, 0);
    expect(packSpriteFrame(multi, 'multicolor')[0]).toBe(0x6c);
  });

  it.each(['standard', 'multicolor'] as const)('unpacks and packs %s patterns back to the same bytes', (mode) => {
    expect(packSpriteFrame(unpackSpriteFrame(pattern, mode), mode)).toEqual(pattern);
  });

  it('reads raw byte lists of 63 or 64 items', () => {
    expect(readRawSpriteBytes(pattern.join(', '))).toEqual(pattern);
    expect(readRawSpriteBytes([...pattern.map((value) => `$${value.toString(16)}`), 'x'])).toBeNull();
    expect(readRawSpriteBytes([...pattern, 170])).toEqual(pattern);
    expect(readRawSpriteBytes(pattern.slice(0, 62))).toBeNull();
    expect(readRawSpriteBytes([...pattern.slice(0, 62), 256])).toBeNull();
    expect(readRawSpriteBytes([...pattern.slice(0, 62), 1.5])).toBeNull();
    expect(readRawSpriteBytes({ bytes: pattern })).toBeNull();
  });
});

describe('reading sprite files', () => {
  it('loads 64 comma-separated values as a two-frame standard sprite of the first 63', () => {
    const read = readC64Sprite([...pattern, 0].join(','));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect(read.asset.mode).toBe('standard');
    expect(read.asset.frames).toHaveLength(2);
    expect(read.asset.frames.map((frame) => packSpriteFrame(frame, 'standard'))).toEqual([pattern, pattern]);
    expect(read.asset.frames[0]).not.toBe(read.asset.frames[1]);
  });

  it('refuses 62 values, and any text that is neither JSON nor bytes', () => {
    expect(readC64Sprite(pattern.slice(0, 62).join(' '))).toEqual({ ok: false, error: INVALID_SPRITE_DATA });
    expect(readC64Sprite('not a sprite')).toEqual({ ok: false, error: INVALID_SPRITE_DATA });
  });

  it('takes a valid file as it is, with standard pixels normalised to 1', () => {
    const asset = { ...newC64Sprite(), spriteColor: 1, shared0: 4, shared1: 5, expandX: true };
    asset.frames[1][20][23] = 2;
    const read = readC64Sprite(serialiseC64Sprite(asset));
    expect(read.ok && read.asset.frames[1][20][23]).toBe(1);
    expect(read.ok && [read.asset.spriteColor, read.asset.shared0, read.asset.shared1, read.asset.expandX]).toEqual([1, 4, 5, true]);
  });

  it.each([
    ['bytes', { mode: 'multicolor', bytes: pattern }],
    ['data as text', { mode: 'multicolor', data: pattern.join(' ') }],
    ['spriteData', { mode: 'multicolor', spriteData: pattern }],
    ['frames as byte lists and objects', { mode: 'multicolor', frames: [pattern, { bytes: pattern }, { data: pattern.join(',') }] }],
  ])('reads %s leniently', (_label, file) => {
    const read = readC64Sprite(JSON.stringify(file));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect(read.asset.mode).toBe('multicolor');
    for (const frame of read.asset.frames) expect(packSpriteFrame(frame, 'multicolor')).toEqual(pattern);
    expect([read.asset.spriteColor, read.asset.shared0, read.asset.shared1, read.asset.expandX, read.asset.expandY]).toEqual([7, 2, 3, false, false]);
  });

  it('keeps readable colours, defaults those outside the palette, and takes expansion only when true', () => {
    const read = readC64Sprite(JSON.stringify({ bytes: pattern, spriteColor: 12, shared0: 99, shared1: 'red', expandX: 'yes', expandY: true }));
    expect(read.ok && [read.asset.spriteColor, read.asset.shared0, read.asset.shared1, read.asset.expandX, read.asset.expandY]).toEqual([
      12, 2, 3, false, true,
    ]);
  });

  it.each([
    ['a list', JSON.stringify(pattern)],
    ['null', 'null'],
    ['no frames', JSON.stringify({ format: 'glimbystudio-c64-sprite' })],
    ['an empty frame list', JSON.stringify({ frames: [] })],
    ['a broken frame', JSON.stringify({ frames: [pattern, pattern.slice(1)] })],
    ['a frame of wrong width', JSON.stringify({ mode: 'multicolor', frames: [blankSpriteFrame('standard')] })],
  ])('refuses %s as a project file', (_label, text) => {
    expect(readC64Sprite(text)).toEqual({ ok: false, error: INVALID_SPRITE_FILE });
  });

  it('writes the fields in order with two-space indentation and one final line feed', () => {
    const text = serialiseC64Sprite(newC64Sprite());
    expect(Object.keys(JSON.parse(text))).toEqual(['format', 'version', 'mode', 'frames', 'spriteColor', 'shared0', 'shared1', 'expandX', 'expandY']);
    expect(text.startsWith('{\n  "format": "glimbystudio-c64-sprite",\n  "version": 1,\n  "mode": "standard",')).toBe(true);
    expect(text.endsWith('}\n')).toBe(true);
  });
});
