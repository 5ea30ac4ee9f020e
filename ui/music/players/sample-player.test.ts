import { describe, expect, it } from 'vitest';
import { ENVELOPE_PRESETS } from '../song/envelope';
import { bytesToBase64, sampleBankBytes } from '../song/paula';
import { createDefaultSong, emptySongRow, type AmigaEnvelope, type AmigaSample, type Song, type SongCell } from '../song/song-model';
import { BasicModel, noteConstant, noteConstantName } from './basic-model';
import { readPlayerTables, SamplePlayerModel } from './sample-player-model';
import { samplePlayerPlan, samplePlayerText } from './sample-player';
import { choiceAvailable, songExport } from '../song/song-export';
import './dedicated-players';

type Cells = Record<number, Partial<SongCell>[]>;

/** A one-pattern song: `cells[row][lane]` filled in, instrument 1 unless a cell names another. */
function song(cells: Cells, options: { rows?: number; speed?: number; loop?: boolean; samples?: AmigaSample[]; envelopes?: Record<number, AmigaEnvelope>; sampleOf?: Record<number, number> } = {}): Song {
  const result = createDefaultSong();
  result.name = 'Test Tune';
  result.speed = options.speed ?? 6;
  result.loop = options.loop ?? false;
  const rows = Array.from({ length: options.rows ?? 8 }, emptySongRow);
  for (const [row, lanes] of Object.entries(cells)) lanes.forEach((cell, lane) => Object.assign(rows[Number(row)][lane], cell));
  result.patterns = [{ id: 0, name: 'Pattern 00', rows }];
  for (const [id, envelope] of Object.entries(options.envelopes ?? {})) result.instruments[Number(id) - 1].envelope = envelope;
  for (const [id, sample] of Object.entries(options.sampleOf ?? {})) result.instruments[Number(id) - 1].sample = sample;
  if (options.samples) result.amigaSamples = options.samples;
  return result;
}

function sample(id: number, length: number, loop = 0, fill = id): AmigaSample {
  return {
    id,
    name: `s${id}`,
    data: bytesToBase64(new Uint8Array(length).fill(fill)),
    lengthBytes: length,
    loopStartBytes: 0,
    loopLengthBytes: loop,
    volume: 64,
    finetune: 0,
  };
}

/** The text's lines with each table's value lines left out: the player's line count. */
function playerLines(text: string): string[] {
  const lines = text.split('\n');
  return lines.filter((line, i) => !(line.startsWith('    ') && /^CONST \w+\(\d+\) AS \w+ =$|,$/.test(lines[i - 1] ?? '') && /^    [\w, ]+$/.test(line)));
}

const CHIP_BUFFER = 0x20000;
const AUDVOL = 0xdff0a8;

/** The include's own procedures run by the BASIC model, logged as the player model logs. */
function runText(text: string, ticks: number, chipRam: boolean): string[] {
  let now = 0;
  let writes: string[] = [];
  const log: string[] = [];
  const flush = (label: string) => {
    log.push(`${label}: ${writes.join('; ')}`);
    writes = [];
  };
  let bufferBytes = 0;
  const basic = new BasicModel(text, {
    call(name, args) {
      switch (name) {
        case 'SOUND_ALL_OFF':
          return void writes.push('all off');
        case 'SOUND_OFF':
          return void writes.push(`off ${args[0]}`);
        case 'PAULA.NOTE_PERIOD':
          return args[0];
        case 'PAULA.SOUND':
          return void writes.push(`square ${args[0]} ${noteConstantName(args[1])} level ${args[2]}`);
        case 'AMIGA_SAMPLE_BUFFER':
          writes.push(`chip ${args[0]}${chipRam ? '' : ' refused'}`);
          bufferBytes = args[0];
          return chipRam ? CHIP_BUFFER : 0;
        case 'MEMMOVE':
          if (args[1] < CHIP_BUFFER || args[1] + args[2] > CHIP_BUFFER + bufferBytes) throw new Error(`MEMMOVE past the chip buffer: ${args}`);
          return;
        case 'AMIGA_SAMPLE_PLAY':
          if (args[1] + args[2] > CHIP_BUFFER + bufferBytes) throw new Error(`a sample played past the bank: ${args}`);
          return void writes.push(`sample ${args[0]} bank+${args[1] - CHIP_BUFFER} bytes ${args[2]} period ${args[3]} level ${args[4]}`);
        case 'DPOKE':
          return void writes.push(`vol ${(args[0] - AUDVOL) / 16}=${args[1]}`);
      }
      throw new Error(`unexpected call ${name}`);
    },
    constant(name) {
      if (name === 'TICKS') return now;
      if (/^MUSIC_SAMPLE_BANK_\d+_ADDR$/.test(name)) return 0x80000;
      return noteConstant(name);
    },
  });
  basic.run('MUSIC_INIT');
  flush('init');
  for (let i = 0; i < ticks; i++) {
    now += 1;
    basic.run('MUSIC_TICK');
    flush(`t${now}`);
  }
  return log;
}

/** The register log of a song's include, tick by tick; the model and the text itself must agree. */
function run(text: string, ticks: number, chipRam = true): string[] {
  const model = new SamplePlayerModel(text, chipRam);
  model.init();
  for (let i = 0; i < ticks; i++) model.tick();
  const log = runText(text, ticks, chipRam);
  // The model stops logging once the song has stopped; the text's calls do nothing then.
  expect(log.slice(0, model.log.length)).toEqual(model.log);
  return log;
}

/** The volume a voice's register holds after each tick (null once silenced). */
function volumes(log: string[], voice: number): (number | null)[] {
  let current: number | null = null;
  return log.slice(1).map((entry) => {
    const written = SamplePlayerModel.lastVolume(entry, voice);
    if (written !== null) current = written;
    if (new RegExp(`off ${voice}(;|$)`).test(entry)) current = null;
    return current;
  });
}

describe('sample player text', () => {
  it('plays an envelope-only song on the square wave with an empty bank and no chunks', () => {
    const text = samplePlayerText(song({ 0: [{ note: 'C-4' }] }, { envelopes: { 1: ENVELOPE_PRESETS.pluck } }));
    expect(text).not.toContain('@INCLUDE_FILE');
    expect(text).not.toContain('MEMMOVE');
    expect(text).toContain('CONST MUSIC_BANK_BYTES AS U32 = 0');
    for (const table of ['MUSIC_SAMPLE_START(0) AS U32', 'MUSIC_SAMPLE_BYTES(0) AS U16', 'MUSIC_SAMPLE_VOLUME(0) AS U8']) expect(text).toContain(`CONST ${table} =\n    0\n`);
    expect(text).toContain("' 1 note(s) play on an instrument with no sample and use PAULA.SOUND.");
    const log = run(text, 3);
    expect(log[0]).toBe('init: all off; off 0; off 1; off 2; off 3');
    expect(log[1]).toMatch(/^t1: square 0 NOTE_C4 level 46; vol 0=46;/);
    expect(log[2]).toBe('t2: vol 0=44');
  });

  it('cuts a 70,000-byte bank into chunks of 65,535 and 4,465 and copies the second to + 65535', () => {
    const text = samplePlayerText(song({}, { samples: [sample(1, 40000), sample(2, 30000)] }));
    expect(text).toContain('@INCLUDE_FILE MUSIC_SAMPLE_BANK_0 "test-tune-samples.bin" OFFSET 0 COUNT 65535\n@INCLUDE_FILE MUSIC_SAMPLE_BANK_1 "test-tune-samples.bin" OFFSET 65535 COUNT 4465\n\n');
    expect(text).toContain('            MUSIC_BUFFER_OK = 1\n    MEMMOVE MUSIC_SAMPLE_BANK_0_ADDR, MUSIC_BUFFER + 0, 65535\n    MEMMOVE MUSIC_SAMPLE_BANK_1_ADDR, MUSIC_BUFFER + 65535, 4465\n        ENDIF');
    expect(text).toContain('CONST MUSIC_BANK_BYTES AS U32 = 70000');
  });

  it.each([
    // [case, sample length, loop length, period, frames, bytes]
    ['1000-byte one-shot at 428', 1000, 0, 428, 6, 1000],
    ['a loop never counts down', 1000, 200, 428, 0, 200],
    ['a one-shot longer than a voice counts from the 65,534 it replays', 70000, 0, 428, 395, 65534],
  ])('%s', (_, length, loop, period, frames, bytes) => {
    const plan = samplePlayerPlan(song({ 0: [{ note: 'C-4', period }] }, { samples: [sample(1, length, loop)], sampleOf: { 1: 1 } }));
    expect(plan.events[0]).toMatchObject({ sample: 1, period, frames });
    expect(plan.samples[0].bytes).toBe(bytes);
  });

  it('writes a note on sample id 3 as the second sample when id 2 is missing, and plays its bytes', () => {
    const text = samplePlayerText(
      song({ 0: [{ note: 'C-4', instrument: 1 }, { note: 'C-4', instrument: 2 }] }, { samples: [sample(1, 101, 100), sample(3, 64, 64)], sampleOf: { 1: 1, 2: 3 } }),
    );
    const tables = readPlayerTables(text).tables;
    expect(tables.get('MUSIC_EVENT_SAMPLES')).toEqual([1, 2]);
    // Sample 1 is padded to 102 bytes in the bank, so sample 3 starts there.
    expect(tables.get('MUSIC_SAMPLE_START')).toEqual([0, 102]);
    const bank = sampleBankBytes({ amigaSamples: [sample(1, 101, 100), sample(3, 64, 64)] });
    expect(bank[102]).toBe(3);
    expect(run(text, 1)[1]).toMatch(/sample 0 bank\+0 bytes 100 .*sample 1 bank\+102 bytes 64 /);
  });

  it('lists the organ envelope first and shares one entry between identical envelopes', () => {
    const plan = samplePlayerPlan(
      song(
        { 0: [{ note: 'C-4', instrument: 3 }, { note: 'C-4', instrument: 1 }, { note: 'C-4', instrument: 2 }, { note: 'C-4', instrument: 4 }] },
        { envelopes: { 1: ENVELOPE_PRESETS.swell, 2: ENVELOPE_PRESETS.pluck, 3: { ...ENVELOPE_PRESETS.pluck }, 4: ENVELOPE_PRESETS.organ } },
      ),
    );
    expect(plan.envelopes.map((entry) => entry.hold)).toEqual([255, 255, 2]);
    expect(plan.envelopes[1].levels).toEqual([64, 48, 20, 0]);
    expect(plan.events.map((event) => event.envelope)).toEqual([1, 2, 1, 0]);
  });

  it('writes an empty song with "(0)" tables and the nothing-to-play summary', () => {
    const text = samplePlayerText(song({}));
    expect(text).toContain("' this song has no note events, so the player has nothing to play\n\nCONST MUSIC_ROWS AS U16 = 8");
    expect(text).toContain('CONST MUSIC_EVENT_COUNT AS U16 = 0');
    expect(text).toContain('CONST MUSIC_EVENT_ROWS(0) AS U16 =\n    0\n');
    expect(text).toContain('CONST MUSIC_ENV_LEVELS(3) AS U8 =\n    64, 64, 64, 64\n');
  });

  it('lists 24 events and " ..." in the summary, OFF for rests and square for sample-less notes', () => {
    const cells: Cells = {};
    for (let row = 0; row < 6; row++) cells[row] = [{ note: 'C-4' }, { note: 'E-4', instrument: 2 }, { note: 'G-4' }, { note: row === 0 ? 'OFF' : 'C-5' }];
    cells[6] = [{ note: 'OFF' }];
    const text = samplePlayerText(song(cells, { samples: [sample(1, 32, 32)], sampleOf: { 2: 1 } }));
    const summary = text.split('\n').find((line) => line.startsWith("' what the player does"))!;
    expect(summary.startsWith("' what the player does, as row:voice=sample: 0:0=square 0:1=1 0:2=square 0:3=OFF 1:0=square")).toBe(true);
    expect(summary.split(' ').filter((word) => /^\d+:\d=/.test(word))).toHaveLength(24);
    expect(summary.endsWith('5:3=square ...')).toBe(true);
  });

  it('strips control characters from the name and ends with ENDPROC, 391 player lines with every optional line', () => {
    const long = sample(1, 70000);
    const fastSample: AmigaSample = { ...sample(2, 32, 32), designed: true };
    const text = samplePlayerText(
      song({ 0: [{ note: 'C-4' }, { note: 'C-4', instrument: 2, period: 124 }, { note: 'C-4', instrument: 3 }, { note: 'OFF' }] }, { samples: [long, fastSample], sampleOf: { 1: 1, 2: 2 } }),
    );
    const withName = samplePlayerText({ ...song({}), name: 'Bad\nLOOP\r\u0085Name' });
    expect(withName.split('\n')[1]).toBe("' Generated by GlimbyStudio Music Workshop for the Amiga · BadLOOPName");
    expect(text.endsWith('    ENDWHILE\nENDPROC')).toBe(true);
    expect(text).toContain("' 1 sample(s) are longer than the 65534 bytes one voice can replay and play only their beginning.");
    expect(text).toContain("' 1 note(s) are faster than Paula's DMA can fetch and play at its highest rate.");
    expect(text).toContain("' 1 rest(s) release a voice");
    // The line table's 391 lines, less the dropped-notes line (four lanes never share a voice),
    // plus a second bank-include line and a second copy line for the two chunks.
    expect(playerLines(text).length).toBe(391 - 1 + 2);
  });

  it('matches the golden text', async () => {
    const text = samplePlayerText(
      song(
        { 0: [{ note: 'C-4' }, { note: 'A-3', instrument: 2 }], 2: [{ note: 'OFF' }, { note: 'F#3', instrument: 3, volume: 40 }], 4: [{ note: 'G-4', instrument: 4 }] },
        { samples: [sample(1, 1000), sample(2, 32, 32)], sampleOf: { 2: 1, 3: 2 }, envelopes: { 1: ENVELOPE_PRESETS.swell, 3: ENVELOPE_PRESETS.pluck } },
      ),
    );
    await expect(text).toMatchFileSnapshot('__golden__/sample-player.cbi');
  });
});

describe('sample player on bad input', () => {
  // Each song runs through the include's own procedures, which refuse a value its variable
  // cannot hold, a table read past its end and a sample played past the bank.
  const withSample = (changes: Partial<AmigaSample>, note = 'C-4') => song({ 0: [{ note }], 2: [{ note: 'OFF' }] }, { samples: [{ ...sample(1, 100), ...changes }], sampleOf: { 1: 1 } });
  it.each<[string, Song, (plan: ReturnType<typeof samplePlayerPlan>) => void]>([
    ['a song without instruments plays nothing', { ...song({ 0: [{ note: 'C-4' }] }), instruments: [] }, (plan) => expect(plan.events).toEqual([])],
    ['a cell naming a missing instrument plays the first', song({ 0: [{ note: 'C-4', instrument: 9 }] }, { envelopes: { 1: ENVELOPE_PRESETS.perc } }), (plan) => expect(plan.events[0].envelope).toBe(1)],
    ['an instrument naming a missing sample plays the square wave', song({ 0: [{ note: 'C-4' }] }, { samples: [sample(1, 10)], sampleOf: { 1: 7 } }), (plan) => expect(plan.events[0].sample).toBe(0)],
    ['an unreadable note plays NOTE_C4 at period 0', withSample({}, 'H-4'), (plan) => expect(plan.events[0]).toMatchObject({ note: 'NOTE_C4', period: 0, frames: 1 })],
    ['a sample without data plays the square wave', withSample({ data: '' }), (plan) => expect([plan.events[0].sample, plan.bankBytes]).toEqual([0, 0])],
    ['a sample shorter than its length replays only its data', withSample({ data: bytesToBase64(new Uint8Array(10)), lengthBytes: 1000 }), (plan) => expect(plan.samples[0].bytes).toBe(10)],
    ['a loop past the data is held inside it', withSample({ loopStartBytes: 90, loopLengthBytes: 50 }), (plan) => expect([plan.samples[0].start, plan.samples[0].bytes]).toEqual([90, 10])],
    ['a 70,000-byte loop replays 65,534 bytes', withSample({ data: bytesToBase64(new Uint8Array(70000)), lengthBytes: 70000, loopLengthBytes: 70000 }), (plan) => expect(plan.samples[0].bytes).toBe(65534)],
    ['a volume and period beyond their types are clamped', song({ 0: [{ note: 'C-4', volume: 99, period: 70000 }] }, { samples: [sample(1, 100)], sampleOf: { 1: 1 } }), (plan) => expect(plan.events[0]).toMatchObject({ level: 64, period: 65535 })],
  ])('%s', (_, tune, check) => {
    check(samplePlayerPlan(tune));
    expect(run(samplePlayerText(tune), 40).length).toBe(41);
  });
});

describe('sample player export', () => {
  it('is what an Amiga song with samples or a shaped envelope exports, with its bank beside it', () => {
    const sampled = song({ 0: [{ note: 'C-4' }] }, { samples: [sample(1, 10, 0)], sampleOf: { 1: 1 } });
    const result = songExport(sampled, 'amiga', 'tune-player.cbi', 'amiga.ocs');
    expect(result.text.split('\n').slice(0, 2)).toEqual(["' @glimby-asset kind=music name=\"Test Tune\" target=amiga", "' Generated by GlimbyStudio Music Workshop for the Amiga · Test Tune"]);
    expect(result.text).toContain('@INCLUDE_FILE MUSIC_SAMPLE_BANK_0 "test-tune-samples.bin" OFFSET 0 COUNT 10');
    expect(result.bank).toEqual({ name: 'test-tune-samples.bin', bytes: new Uint8Array(10).fill(1) });
    const shaped = song({}, { envelopes: { 2: ENVELOPE_PRESETS.perc } });
    expect(choiceAvailable(shaped, 'amiga')).toBe(true);
    expect(songExport(shaped, 'amiga', 'x.cbi', 'amiga').text).toContain('CONST MUSIC_BANK_BYTES AS U32 = 0');
  });
});

describe('sample player register log', () => {
  it('walks the pluck: 64 at once, 48 over 10 ticks, 20 over 25, 0 over 45, then holds 0', async () => {
    const text = samplePlayerText(song({ 0: [{ note: 'C-4', volume: 64 }] }, { rows: 32, envelopes: { 1: ENVELOPE_PRESETS.pluck } }));
    const log = run(text, 90);
    const levels = volumes(log, 0);
    expect(levels[0]).toBe(64);
    expect(levels.slice(1, 11).every((level, i) => level! < (i === 0 ? 64 : levels[i]!) || level === 48)).toBe(true);
    expect([levels.indexOf(48), levels.indexOf(20), levels[78], levels[80], levels[89]]).toEqual([10, 35, 1, 0, 0]);
    // Held, not cut: the voice is never switched off and nothing is written after the last segment.
    expect(log.slice(82).every((entry) => entry.endsWith(': '))).toBe(true);
    await expect(log.join('\n') + '\n').toMatchFileSnapshot('__golden__/sample-player-pluck.log');
  });

  it('holds the swell at 64 until a rest, then falls to 0 over 60 ticks and silences the voice', async () => {
    // Speed 10: the rest on row 12 comes at tick 121, after the 90 ticks the swell takes to its sustain.
    const text = samplePlayerText(song({ 0: [{ note: 'C-4', volume: 64 }], 12: [{ note: 'OFF' }] }, { rows: 32, speed: 10, envelopes: { 1: ENVELOPE_PRESETS.swell } }));
    const log = run(text, 190);
    const levels = volumes(log, 0);
    expect([levels[34], levels[59], levels[89], levels[119]]).toEqual([28, 64, 64, 64]);
    expect(levels[120]).toBeLessThan(64);
    expect(levels[178]).toBeGreaterThan(0);
    expect(log[180]).toBe('t180: vol 0=0; vol 0=0; off 0');
    expect(levels.slice(180)).toEqual(Array(10).fill(null));
    await expect(log.join('\n') + '\n').toMatchFileSnapshot('__golden__/sample-player-swell.log');
  });

  it('cuts a note at once on a rest when its envelope has no sustain point', () => {
    const text = samplePlayerText(song({ 0: [{ note: 'C-4' }], 1: [{ note: 'OFF' }] }, { envelopes: { 1: ENVELOPE_PRESETS.fade } }));
    const log = run(text, 8);
    expect(log[7]).toBe('t7: off 0');
    expect(log.slice(8).join('')).not.toContain('vol 0');
  });

  it('keeps sample notes silent and square notes audible when chip RAM is refused', async () => {
    const text = samplePlayerText(song({ 0: [{ note: 'C-4' }, { note: 'C-4', instrument: 2 }] }, { samples: [sample(1, 1000)], sampleOf: { 2: 1 } }));
    const refused = run(text, 2, false);
    expect(refused[0]).toContain('chip 1000 refused');
    expect(refused[1]).toMatch(/^t1: square 0 NOTE_C4 level 46; /);
    expect(refused[1]).not.toContain('sample 1');
    expect(run(text, 1)[1]).toContain('sample 1 bank+0 bytes 1000 period 428 level 52');
    await expect(refused.join('\n') + '\n').toMatchFileSnapshot('__golden__/sample-player-no-chip-ram.log');
  });
});
