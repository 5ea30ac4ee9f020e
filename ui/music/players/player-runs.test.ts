// The generated players run in the BASIC model: every runtime call and register write, tick by tick.
import { describe, expect, it } from 'vitest';
import { squarePeriod } from '../song/paula';
import type { Song } from '../song/song-model';
import { amigaSquarePlayerText } from './amiga-square-player';
import { atari7800PlayerText } from './atari7800-player';
import { BasicModel, noteConstant, noteConstantName } from './basic-model';
import { cocoPlayerText } from './coco-player';
import { songWith } from './player-fixtures';

const COCO_SHAPES = ['SOUND_SHAPE_TONE', 'SOUND_SHAPE_PULSE', 'SOUND_SHAPE_TRIANGLE', 'SOUND_SHAPE_SAW', 'SOUND_SHAPE_NOISE'];

/** A model of the text whose runtime calls land in `calls`; TICKS reads `clock.ticks`. */
function player(text: string, calls: string[], clock = { ticks: 0 }): BasicModel {
  return new BasicModel(text, {
    call(name, args) {
      if (name === 'PAULA.NOTE_PERIOD') return squarePeriod(args[0]);
      const shown = args.map((arg, index) => {
        if ((name === 'PLAY_NOTE' || name === 'SOUND_TIMED_NOTE_SHAPE') && index === 1) return noteConstantName(arg);
        if (name === 'SOUND_TIMED_NOTE_SHAPE' && index === 2) return COCO_SHAPES[arg];
        if (name === 'POKE' || name === 'DPOKE') return index === 0 ? `$${arg.toString(16).toUpperCase()}` : String(arg);
        return String(arg);
      });
      calls.push([name, ...shown].join(' '));
    },
    constant(name) {
      if (name === 'TICKS') return clock.ticks;
      if (COCO_SHAPES.includes(name)) return COCO_SHAPES.indexOf(name);
      if (name === 'SOUND_SOURCE_DAC') return 1;
      if (name === 'NOTE_REST') return 255;
      return noteConstant(name);
    },
  });
}

/** MUSIC_INIT, then `ticks` calls of MUSIC_TICK; `between` runs before each call. One log line per call that did something. */
function runLog(model: BasicModel, calls: string[], ticks: number, between: (tick: number) => void = () => undefined): string {
  const lines: string[] = [];
  model.run('MUSIC_INIT');
  lines.push(`init: ${calls.splice(0).join('; ')}`);
  for (let tick = 0; tick < ticks; tick += 1) {
    between(tick);
    model.run('MUSIC_TICK');
    if (calls.length > 0) lines.push(`${tick}: ${calls.splice(0).join('; ')}`);
  }
  return `${lines.join('\n')}\n`;
}

describe('the Atari 7800 player running', () => {
  const song = songWith([[0, 0, 'C-4', 1], [0, 1, 'D-6', 4], [1, 1, 'OFF'], [2, 2, 'G-3', 2], [3, 0, 'OFF']], 4, { speed: 3, loop: true });

  it('plays each row on its first tick, rests voices, loops, and re-levels held notes', async () => {
    const calls: string[] = [];
    const model = player(atari7800PlayerText(song, 'atari7800'), calls);
    const log = runLog(model, calls, 14, (tick) => {
      if (tick === 7) model.run('MUSIC_SET_VOLUME', 7);
      if (tick === 8) model.run('MUSIC_VOLUME_DOWN');
    });
    await expect(log).toMatchFileSnapshot('__golden__/atari7800-run.log');
    expect(log).toContain('0: PLAY_NOTE 0 NOTE_C4 11; TIA.SOUND 1 6 8 3\n');
    expect(log).toContain('3: SOUND_OFF 1\n');
    // Voice 0 holds G-3 (as NOTE_G4) at level 12: 12 × 7 / 15 = 5, then 12 × 6 / 15 = 4.
    expect(log).toMatch(/\n7: POKE \$19 5\n8: POKE \$19 4\n/);
    expect(log).toContain('\n11: SOUND_ALL_OFF; SOUND_OFF 0; SOUND_OFF 1\n12: PLAY_NOTE 0 NOTE_C4 4; TIA.SOUND 1 6 8 1\n');
  });

  it('keeps the master level within 0..15', () => {
    const calls: string[] = [];
    const model = player(atari7800PlayerText(song, 'atari7800'), calls);
    model.run('MUSIC_INIT');
    model.run('MUSIC_SET_VOLUME', 200);
    expect(model.value('MUSIC_VOLUME')).toBe(15);
    model.run('MUSIC_VOLUME_UP');
    expect(model.value('MUSIC_VOLUME')).toBe(15);
    model.run('MUSIC_SET_VOLUME', 0);
    model.run('MUSIC_VOLUME_DOWN');
    expect(model.value('MUSIC_VOLUME')).toBe(0);
  });
});

describe('the Amiga square-wave player running', () => {
  const song = songWith([[0, 0, 'C-4', 1], [1, 1, 'A-4', 2], [2, 0, 'OFF'], [3, 3, 'E-5', 3]], 4, { speed: 2, loop: false });

  it('runs as many ticks as TICKS moved since the last call: 0, 1 or 3', async () => {
    const calls: string[] = [];
    const clock = { ticks: 100 };
    const model = player(amigaSquarePlayerText(song, 'amiga'), calls, clock);
    const steps = [0, 1, 0, 3, 1, 0, 3, 1];
    const spent: number[] = [];
    model.run('MUSIC_INIT');
    const lines = [`init: ${calls.splice(0).join('; ')}`];
    steps.forEach((step, call) => {
      clock.ticks += step;
      model.run('MUSIC_TICK');
      spent.push(model.value('MUSIC_TICK_LAST') - 100);
      lines.push(`${call} (TICKS +${step}): ${calls.splice(0).join('; ')}`);
    });
    const log = `${lines.join('\n')}\n`;
    await expect(log).toMatchFileSnapshot('__golden__/amiga-square-run.log');
    // Every tick TICKS moved is spent, until the song ends on its eighth tick.
    expect(spent).toEqual([0, 1, 1, 4, 5, 5, 8, 8]);
    expect(log).toContain('\n3 (TICKS +3): PAULA.SOUND 1 254 52\n4 (TICKS +1): SOUND_OFF 0\n');
    expect(log).toContain('\n6 (TICKS +3): PAULA.SOUND 3 169 40; SOUND_ALL_OFF; SOUND_OFF 0; SOUND_OFF 1; SOUND_OFF 2; SOUND_OFF 3\n');
    expect(model.value('MUSIC_PLAYING')).toBe(0);
  });

  it('re-levels sounding voices through AUDxVOL and leaves silent ones alone', () => {
    const calls: string[] = [];
    const clock = { ticks: 0 };
    const model = player(amigaSquarePlayerText(song, 'amiga'), calls, clock);
    model.run('MUSIC_INIT');
    clock.ticks = 3;
    model.run('MUSIC_TICK');
    calls.length = 0;
    model.run('MUSIC_SET_VOLUME', 32);
    expect(calls).toEqual(['DPOKE $DFF0A8 23', 'DPOKE $DFF0B8 26']);
    model.run('MUSIC_SET_VOLUME', 99);
    expect(model.value('MUSIC_VOLUME')).toBe(64);
  });

  it('latches the clock at MUSIC_INIT, so time before it is not played', () => {
    const calls: string[] = [];
    const clock = { ticks: 5000 };
    const model = player(amigaSquarePlayerText(song, 'amiga'), calls, clock);
    model.run('MUSIC_INIT');
    model.run('MUSIC_TICK');
    expect(model.value('MUSIC_ROW')).toBe(0);
    expect(model.value('MUSIC_TICK_UNITS')).toBe(0);
  });
});

describe('the CoCo player running', () => {
  const sparse = (loop: boolean): Song => songWith([[0, 0, 'C-4', 1], [3, 1, 'E-4', 3], [4, 2, 'OFF'], [5, 0, 'G-4', 4], [7, 3, 'B-4', 2]], 8, { speed: 2, loop });

  it('reaches every entry across empty rows, each starting when the previous hold runs out', async () => {
    const calls: string[] = [];
    const model = player(cocoPlayerText(sparse(false), 'coco', 'glimbybasic 1.5.0'), calls);
    const log = runLog(model, calls, 20);
    await expect(log).toMatchFileSnapshot('__golden__/coco-run.log');
    const starts = [...log.matchAll(/^(\d+): SOUND_TIMED_NOTE_SHAPE 0 (\w+) \w+ \d+ (\d+)/gm)].map((match) => [Number(match[1]), match[2], Number(match[3])]);
    expect(starts).toEqual([
      [0, 'NOTE_C4', 6],
      [6, 'NOTE_E4', 4],
      [10, 'NOTE_G4', 4],
      [14, 'NOTE_B4', 2],
    ]);
    for (let index = 1; index < starts.length; index += 1) expect(starts[index][0]).toBe((starts[index - 1][0] as number) + (starts[index - 1][2] as number));
    expect(log).toMatch(/\n15: SOUND_TIMED_OFF_ALL; SOUND_ALL_OFF\n$/);
  });

  it('starts again from the first entry when the song loops', () => {
    const calls: string[] = [];
    const model = player(cocoPlayerText(sparse(true), 'coco', ''), calls);
    const log = runLog(model, calls, 36);
    const starts = [...log.matchAll(/^(\d+): SOUND_TIMED_NOTE_SHAPE/gm)].map((match) => Number(match[1]));
    expect(starts).toEqual([0, 6, 10, 14, 16, 22, 26, 30, 32]);
  });

  it('plays nothing and reads no table past its end for a song without notes', () => {
    const calls: string[] = [];
    const model = player(cocoPlayerText(songWith([], 4), 'coco', ''), calls);
    const log = runLog(model, calls, 10);
    expect(log).not.toContain('NOTE_SHAPE');
  });
});

describe('the players without notes', () => {
  it.each([
    ['7800', (song: Song) => atari7800PlayerText(song, 'atari7800')],
    ['Amiga', (song: Song) => amigaSquarePlayerText(song, 'amiga')],
  ])('%s: runs a song without events to its end silently', (_, text) => {
    const calls: string[] = [];
    const clock = { ticks: 0 };
    const model = player(text(songWith([], 2, { speed: 1, loop: false })), calls, clock);
    const log = runLog(model, calls, 4, () => (clock.ticks += 1));
    expect(log).not.toMatch(/PLAY_NOTE|TIA.SOUND|PAULA.SOUND/);
    expect(model.value('MUSIC_PLAYING')).toBe(0);
  });
});

describe('the players on awkward songs', () => {
  const texts: [string, (song: Song) => string][] = [
    ['7800', (song) => atari7800PlayerText(song, 'atari7800')],
    ['Amiga', (song) => amigaSquarePlayerText(song, 'amiga')],
    ['CoCo', (song) => cocoPlayerText(song, 'coco', '')],
  ];
  const extremes = (): Song => {
    const song = songWith([[0, 0, 'C-0', 7], [0, 1, 'B-8', 4], [0, 2, 'x', 2], [1, 3, 'G#8', 3], [1, 0, 'OFF'], [2, 1, 'OFF'], [2, 2, 'OFF']], 3, { speed: 16, loop: true });
    song.instruments[0].sustain = 1;
    return song;
  };
  const noInstruments = (): Song => songWith([[0, 0, 'C-4', 2], [1, 1, 'OFF'], [2, 2, 'D-4', 9]], 3, { instruments: [], speed: 1, loop: true });

  it.each(texts.flatMap(([name, text]) => [[`${name}, extreme notes and full levels`, text, extremes] as const, [`${name}, no instruments`, text, noInstruments] as const]))(
    '%s: runs the song twice through within its tables and types',
    (_, text, make) => {
      const calls: string[] = [];
      const clock = { ticks: 0 };
      const song = make();
      const model = player(text(song), calls, clock);
      expect(() => runLog(model, calls, 2 * 3 * song.speed + 2, () => (clock.ticks += 1))).not.toThrow();
      expect(model.value('MUSIC_PLAYING')).toBe(1);
    },
  );
});
