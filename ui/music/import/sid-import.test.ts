import { describe, expect, it } from 'vitest';
import { readSidTune, writeSidTune } from '../sid/sid-tune-format';
import { noteChipFrequency } from '../sid/sid-timing';
import { exactPlayerText } from '../sid/exact-player';
import { buildPsid } from './psid-fixture';
import { importSidFile } from './sid-import';

const MELODY = [60, 62, 64, 65, 67, 69, 71, 72];

/**
 * A player at $1000 that plays MELODY on voice 1 over and over: a note every 6 frames, its gate
 * on for 4 of them. init at $1000, play at $101B, the frequency table at $1100 (low) / $1108 (high).
 */
function melodyPlayer(clock: 'pal' | 'ntsc' = 'pal'): number[] {
  const code = [
    0xa9, 0x00, 0x85, 0xf0, 0x85, 0xf1, 0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0xa9, 0x09, 0x8d, 0x05, 0xd4,
    0xa9, 0xa0, 0x8d, 0x06, 0xd4, 0xa9, 0x08, 0x8d, 0x03, 0xd4, 0x60,
    // play
    0xa6, 0xf1, 0xa5, 0xf0, 0xd0, 0x14, 0xbd, 0x00, 0x11, 0x8d, 0x00, 0xd4, 0xbd, 0x08, 0x11, 0x8d,
    0x01, 0xd4, 0xa9, 0x41, 0x8d, 0x04, 0xd4, 0x4c, 0x3e, 0x10, 0xc9, 0x04, 0xd0, 0x05, 0xa9, 0x40,
    0x8d, 0x04, 0xd4, 0xe6, 0xf0, 0xa5, 0xf0, 0xc9, 0x06, 0xd0, 0x0a, 0xa9, 0x00, 0x85, 0xf0, 0xe8,
    0x8a, 0x29, 0x07, 0x85, 0xf1, 0x60,
  ];
  const image = new Array(0x110).fill(0);
  image.splice(0, code.length, ...code);
  MELODY.forEach((midi, i) => {
    const frequency = noteChipFrequency(midi, clock);
    image[0x100 + i] = frequency & 0xff;
    image[0x108 + i] = frequency >> 8;
  });
  return image;
}

describe('.sid import', () => {
  it('brings a tune with known notes, tempo and loop back as those', () => {
    const bytes = buildPsid({ initAddress: 0x1000, playAddress: 0x101b, name: 'Scale', author: 'Tester', flags: 0x14 }, melodyPlayer());
    const result = importSidFile(bytes);
    const { tune } = result;
    expect(result.capture.loop).toEqual({ start: 0, length: 144 });
    expect(tune).toMatchObject({ name: 'Scale', author: 'Tester', model: '6581', clock: 'pal', bpm: 125, speed: 6, loop: true, masterVolume: 15 });
    const notes = tune.patterns[0].rows.slice(0, 24).map((row) => row[0].note);
    expect(notes).toEqual([...MELODY, ...MELODY, ...MELODY].map((midi) => ['C-4', 'D-4', 'E-4', 'F-4', 'G-4', 'A-4', 'B-4', 'C-5'][MELODY.indexOf(midi)]));
    // The loop is 144 frames, 24 rows: the song repeats after them, with no padding.
    expect(tune.patterns[0].rows).toHaveLength(24);
    expect(tune.instruments).toHaveLength(1);
    expect(tune.instruments[0]).toMatchObject({ name: 'Pulse 1', waveform: 'pulse', attack: 0, decay: 9, sustain: 10, release: 0, gateTicks: 4, pulseWidth: 2048, vibratoDepth: 0, pulseModDepth: 0 });
    expect(tune.voiceEnabled).toEqual([true, false, false]);
    expect(tune.stream).toMatchObject({ frames: 144, rateHz: 50, loopStart: 0, loopFrames: 144, encoding: 'mask' });
    expect(result.warnings).toEqual(['The tune loops every 2.9 seconds; the import contains one loop.']);
    expect(readSidTune(writeSidTune(tune))).toEqual(tune);
    expect(exactPlayerText({ name: tune.name, stream: tune.stream! })).toContain('CONST SIDEX_FRAMES AS U16 = 144\n');
  });

  it('reads an NTSC table against a PAL header and says so', () => {
    const bytes = buildPsid({ initAddress: 0x1000, playAddress: 0x101b, flags: 0x04 }, melodyPlayer('ntsc'));
    const { tune, warnings } = importSidFile(bytes);
    expect(tune.clock).toBe('ntsc');
    expect(tune.patterns[0].rows[0][0].note).toBe('C-4');
    expect(warnings[0]).toMatch(/^The header says PAL, but the tune's frequency table is NTSC: its notes sit \d+ cents away from every semitone the other way\. The import uses NTSC\.$/);
  });

  it('imports a player that writes 1,024 distinct patches within two seconds', () => {
    // init $1000: volume 15, counters $F0 (frame of the note), $F1/$F2 (note number) cleared.
    // play $1010: every 4th frame a note whose AD is the number's low byte and SR $80 + its
    // high two bits, pitched by its low five bits; the gate closes on the note's 4th frame.
    const code = [
      0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0xa9, 0x00, 0x85, 0xf0, 0x85, 0xf1, 0x85, 0xf2, 0x60, 0xea, 0xea,
      0xa5, 0xf0, 0xd0, 0x29, 0xa5, 0xf1, 0x8d, 0x05, 0xd4, 0xa5, 0xf2, 0x09, 0x80, 0x8d, 0x06, 0xd4,
      0xa5, 0xf1, 0x29, 0x1f, 0x09, 0x08, 0x8d, 0x01, 0xd4, 0xa9, 0x41, 0x8d, 0x04, 0xd4, 0xe6, 0xf1,
      0xd0, 0x14, 0xe6, 0xf2, 0xa5, 0xf2, 0x29, 0x03, 0x85, 0xf2, 0x4c, 0x46, 0x10,
      0xc9, 0x03, 0xd0, 0x05, 0xa9, 0x40, 0x8d, 0x04, 0xd4,
      0xe6, 0xf0, 0xa5, 0xf0, 0x29, 0x03, 0x85, 0xf0, 0x60,
    ];
    const started = performance.now();
    const { tune, warnings } = importSidFile(buildPsid({ initAddress: 0x1000, playAddress: 0x1010, name: 'Patches' }, code));
    const seconds = (performance.now() - started) / 1000;
    expect(warnings.some((warning) => /^The tune used (\d+) patches and the Workshop holds 32/.test(warning) && Number(/used (\d+)/.exec(warning)![1]) >= 1024)).toBe(true);
    expect(tune.instruments).toHaveLength(32);
    expect(seconds).toBeLessThan(2);
  });

  it('transcribes a 12,000-frame glide, a pitch change every frame and no loop, within two seconds', () => {
    const glide = [
      0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0xa9, 0x41, 0x8d, 0x04, 0xd4, 0x60, // init: volume, gate on
      0xe6, 0xf0, 0xd0, 0x02, 0xe6, 0xf1, 0xa5, 0xf0, 0x8d, 0x00, 0xd4, 0xa5, 0xf1, 0x09, 0x10, 0x8d, 0x01, 0xd4, 0x60, // play: frequency + 1
    ];
    const started = performance.now();
    const { capture } = importSidFile(buildPsid({ initAddress: 0x1000, playAddress: 0x100b }, glide));
    expect(capture.frames).toHaveLength(12_000);
    expect((performance.now() - started) / 1000).toBeLessThan(2);
  });
});

