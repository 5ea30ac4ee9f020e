// What the UI fuzzer feeds: every reader of an asset file and every importer of another
// program's file, each with seed inputs, the reader as a user's open or import runs it, and
// the writer its result is saved with and the reader that opens the saved file again.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { readApple2Asset, newApple2Asset, serialiseApple2 } from '../../assets/apple2/apple2-format';
import { createdSprite, newApiSprite, readAtari7800Sprite, serialiseAtari7800Sprite } from '../../assets/atari7800-sprite/atari7800-sprite-format';
import { newAtari7800TileMap, readAtari7800TileMap, serialiseAtari7800TileMap } from '../../assets/atari7800-tilemap/atari7800-tilemap-format';
import { newC64Sprite, readC64Sprite, serialiseC64Sprite } from '../../assets/c64-sprite/sprite-format';
import { newCharsetAsset, readC64Dump, readCharsetProject, serialiseCharset } from '../../assets/charset/charset-format';
import { newShapeSet, parseShapeSet, serialiseShapeSet } from '../../assets/shapes/shapes-model';
import { newAtariSprite, readAtariSprite, serialiseAtariSprite } from '../../assets/sprites-nes-atari8/atari-sprite-format';
import { newNesSprite, readNesSprite, serialiseNesSprite } from '../../assets/sprites-nes-atari8/nes-sprite-format';
import { newC64TileMap, readC64TileMap, serialiseC64TileMap } from '../../assets/tilemap/c64-tilemap-format';
import { newNesTileMap, readNesTileMap, serialiseNesTileMap } from '../../assets/tilemap/nes-tilemap-format';
import { DEFAULT_C64_SCREEN_PALETTE } from '../../common/c64-character-colours';
import { convertFamiTrackerModule, convertFamiTrackerText } from '../../music/import/famitracker-to-song';
import { buildFtm } from '../../music/import/famitracker-fixture';
import { buildSng } from '../../music/import/goattracker-fixture';
import { convertGoatTrackerToSidTune } from '../../music/import/goattracker-to-sid';
import { midiFile, midiTrack, tempoEvent } from '../../music/import/midi-fixture';
import { convertMidiToSidTune } from '../../music/import/midi-to-sid';
import { convertMidiToSong } from '../../music/import/midi-to-song';
import { buildModule } from '../../music/import/module-fixture';
import { convertModuleToSong } from '../../music/import/module-to-song';
import { buildPsid } from '../../music/import/psid-fixture';
import { build8svx, buildWav, encodeSamples, sineSamples } from '../../music/import/sample-fixture';
import { importSampleAsInstrument } from '../../music/import/sample-to-instrument';
import { importSidFile } from '../../music/import/sid-import';
import { readSound, writeSound } from '../../music/sfx/sfx-format';
import { newSound } from '../../music/sfx/sfx-model';
import { readSidTune, writeSidTune } from '../../music/sid/sid-tune-format';
import { createDefaultTune } from '../../music/sid/sid-tune';
import { readSong, writeSong } from '../../music/song/song-format';
import { createDefaultSong } from '../../music/song/song-model';

export type Read<T> = { ok: true; value: T } | { ok: false; error: string };

/** One format for the fuzzer: its seeds, how a user's open or import reads it, and its round trip. */
export interface FuzzTarget {
  name: string;
  /** JSON inputs also get changes made on the parsed value. */
  json: boolean;
  /** The longest input the mutations may grow. */
  maxLength: number;
  seeds: () => Uint8Array[];
  /** Reads an input; a refusal is a result, anything thrown is a fault. */
  read: (bytes: Uint8Array) => Read<unknown>;
  /** The file text the accepted value is saved as. */
  save: (value: unknown) => string;
  /** The reader that opens the saved file. */
  reopen: (text: string) => Read<unknown>;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const text = (value: string) => encoder.encode(value);
const decode = (bytes: Uint8Array) => decoder.decode(bytes);

/**
 * A reader that refuses by throwing, as a result. Only a plain Error is a refusal: a
 * TypeError, RangeError or SyntaxError escaping a reader is a fault the fuzzer reports.
 */
export function refusing<T>(read: () => T): Read<T> {
  try {
    return { ok: true, value: read() };
  } catch (error) {
    if (error instanceof Error && error.constructor === Error) return { ok: false, error: error.message };
    throw error;
  }
}

const fromResult = <T>(result: { ok: true } & Record<string, unknown>, key: string): Read<T> => ({ ok: true, value: result[key] as T });

/** An `{ ok, asset | map, error }` reader as a Read. */
function assetReader(read: (text: string) => { ok: true; [key: string]: unknown } | { ok: false; error: string }, key: string) {
  return (input: string): Read<unknown> => {
    const result = read(input);
    return result.ok ? fromResult(result, key) : { ok: false, error: result.error };
  };
}

function jsonTarget(name: string, seeds: () => string[], read: (text: string) => Read<unknown>, save: (value: unknown) => string): FuzzTarget {
  return { name, json: true, maxLength: 1 << 20, seeds: () => seeds().map(text), read: (bytes) => read(decode(bytes)), save, reopen: read };
}

const charsetText = (value: unknown) => serialiseCharset(value as Parameters<typeof serialiseCharset>[0]);
const readCharset = assetReader(readCharsetProject, 'asset');
const readTune = (input: string) => refusing(() => readSidTune(input));
const readSongText = (input: string) => refusing(() => readSong(input));
const tuneText = (value: unknown) => writeSidTune(value as ReturnType<typeof readSidTune>);
const songText = (value: unknown) => writeSong(value as ReturnType<typeof readSong>);

/** The shared fixtures sit beside the checkout; the fuzzer and the tests run in ui/. */
const FIXTURES = join(process.cwd(), '../../shared/fixtures/goattracker-sid');
/** The shared GoatTracker songs and the .sid files made from them, when they are there. */
function sharedFixtures(extension: string): Uint8Array[] {
  try {
    return ['dojo', 'sixpack', 'consultant'].map((name) => new Uint8Array(readFileSync(join(FIXTURES, `${name}.${extension}`))));
  } catch {
    return [];
  }
}

/** A player that writes a rising pulse note to voice 1 each frame: init at $1000, play at $1003. */
const PSID_PROGRAM = [0x4c, 0x06, 0x10, 0x4c, 0x10, 0x10, 0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0x60, 0xea, 0xea, 0xea, 0xea, 0xee, 0x01, 0xd4, 0xa9, 0x41, 0x8d, 0x04, 0xd4, 0x60];

const on = (key: number) => [0, 0x90, key, 100];
const off = (delta: number, key: number) => [delta, 0x80, key, 0];
const MIDI_SEED = () => midiFile(1, 96, [midiTrack(tempoEvent(0, 500_000)), midiTrack([...on(60), ...off(96, 60), ...on(64), ...off(0x60, 64), ...on(67), ...off(0x60, 67)])]);

const FAMITRACKER_TEXT = `# FamiTracker text export 0.4.2

TITLE           "Fuzz"
AUTHOR          "Someone"
EXPANSION       0

MACRO       0   0  -1  -1   0 : 15 12 8
INST2A03   0     0  -1  -1  -1  -1 "Lead pulse"

TRACK  32   6 150 "Stage one"
COLUMNS : 1 1 1 1 1

ORDER 00 : 00 00 00 00 00
ORDER 01 : 01 00 00 00 00

PATTERN 00
ROW 00 : C-4 00 F ... : Eb3 00 . 401 : F#2 .. . ... : 3-# 00 8 ... : ... .. . ...
ROW 01 : --- .. . ... : === .. . ... : ... .. . ... : ... .. . ... : ... .. . ...

PATTERN 01
ROW 00 : A-4 00 . A04 : ... .. . ... : ... .. . ... : ... .. . ... : ... .. . ...
`;

export const FUZZ_TARGETS: readonly FuzzTarget[] = [
  jsonTarget('c64-sprite', () => [serialiseC64Sprite(newC64Sprite()), serialiseC64Sprite(newC64Sprite('multicolor'))], assetReader(readC64Sprite, 'asset'), (value) =>
    serialiseC64Sprite(value as ReturnType<typeof newC64Sprite>),
  ),
  jsonTarget(
    'charset',
    () => [charsetText({ ...newCharsetAsset('c64'), palette: DEFAULT_C64_SCREEN_PALETTE }), charsetText({ ...newCharsetAsset('atari8'), palette: DEFAULT_C64_SCREEN_PALETTE })],
    readCharset,
    charsetText,
  ),
  jsonTarget('c64-tilemap', () => [serialiseC64TileMap(newC64TileMap('level.c64tilemap.json'))], assetReader(readC64TileMap, 'map'), (value) =>
    serialiseC64TileMap(value as ReturnType<typeof newC64TileMap>),
  ),
  jsonTarget('nes-tilemap', () => [serialiseNesTileMap(newNesTileMap('level.nestilemap.json'))], assetReader(readNesTileMap, 'map'), (value) =>
    serialiseNesTileMap(value as ReturnType<typeof newNesTileMap>),
  ),
  jsonTarget('nes-sprite', () => [serialiseNesSprite(newNesSprite())], assetReader(readNesSprite, 'asset'), (value) => serialiseNesSprite(value as ReturnType<typeof newNesSprite>)),
  jsonTarget('atari-sprite', () => [serialiseAtariSprite(newAtariSprite()), serialiseAtariSprite({ ...newAtariSprite(), spriteId: 5, frames: [Array.from({ length: 16 }, () => [1])] })], assetReader(readAtariSprite, 'asset'), (value) =>
    serialiseAtariSprite(value as ReturnType<typeof newAtariSprite>),
  ),
  jsonTarget('apple2', () => [serialiseApple2(newApple2Asset()), serialiseApple2(newApple2Asset('lores-tile'))], assetReader(readApple2Asset, 'asset'), (value) =>
    serialiseApple2(value as ReturnType<typeof newApple2Asset>),
  ),
  jsonTarget('shapes', () => [serialiseShapeSet(newShapeSet('sprites')), serialiseShapeSet(newShapeSet('tiles'))], (input) => refusing(() => parseShapeSet(input)), (value) =>
    serialiseShapeSet(value as ReturnType<typeof newShapeSet>),
  ),
  jsonTarget('atari7800-tilemap', () => [serialiseAtari7800TileMap(newAtari7800TileMap('level.atari7800tilemap.json'))], assetReader(readAtari7800TileMap, 'map'), (value) =>
    serialiseAtari7800TileMap(value as ReturnType<typeof newAtari7800TileMap>),
  ),
  jsonTarget(
    'atari7800-sprite',
    () => [
      serialiseAtari7800Sprite(newApiSprite()),
      serialiseAtari7800Sprite({ ...createdSprite({ output: 'kernel', cellCols: 2, cellRows: 2, mode: '160A' }), animations: [{ name: 'walk', frames: [0, 1], fps: 8 }] }),
    ],
    assetReader(readAtari7800Sprite, 'asset'),
    (value) => serialiseAtari7800Sprite(value as ReturnType<typeof newApiSprite>),
  ),
  jsonTarget('sid-tune', () => [writeSidTune(createDefaultTune())], readTune, tuneText),
  jsonTarget('sound', () => [writeSound(newSound('nes')), writeSound(newSound('c64')), writeSound(newSound('amiga'))], (input) => refusing(() => readSound(input)), (value) =>
    writeSound(value as ReturnType<typeof readSound>),
  ),
  jsonTarget('song', () => [writeSong(createDefaultSong())], readSongText, songText),
  {
    name: 'sid-file',
    json: false,
    maxLength: 1 << 16,
    seeds: () => [buildPsid({ initAddress: 0x1000, playAddress: 0x1003, loadAddress: 0x1000, name: 'Fuzz' }, PSID_PROGRAM), ...sharedFixtures('sid')],
    // Ten seconds of player at 50 frames a second: long enough for a pattern, short enough to run often.
    read: (bytes) => refusing(() => importSidFile(bytes, { maxFrames: 500 }).tune),
    save: tuneText,
    reopen: readTune,
  },
  {
    name: 'sng-file',
    json: false,
    maxLength: 1 << 16,
    seeds: () => [
      buildSng({
        subtunes: [[[0, 255, 0], [1, 255, 0], [0, 255, 0]]],
        instruments: [{ bytes: [0x09, 0xa3, 1, 0, 0, 1, 2, 0x02, 0x41], name: 'Lead' }],
        tables: [[[0x41, 0], [255, 1]], [[0x88, 0x00]], [], [[6, 4]]],
        patterns: [[[0x60, 1, 0, 0], [0xbe, 0, 0, 0]], [[0x70, 1, 4, 1]]],
      }),
      ...sharedFixtures('sng'),
    ],
    read: (bytes) => refusing(() => convertGoatTrackerToSidTune(bytes, 'fuzz.sng').tune),
    save: tuneText,
    reopen: readTune,
  },
  { name: 'midi-song', json: false, maxLength: 1 << 16, seeds: () => [MIDI_SEED()], read: (bytes) => refusing(() => convertMidiToSong(bytes, 'fuzz.mid').song), save: songText, reopen: readSongText },
  { name: 'midi-sid', json: false, maxLength: 1 << 16, seeds: () => [MIDI_SEED()], read: (bytes) => refusing(() => convertMidiToSidTune(bytes, 'fuzz.mid').tune), save: tuneText, reopen: readTune },
  {
    name: 'mod-file',
    json: false,
    maxLength: 1 << 17,
    seeds: () => [
      buildModule({
        samples: [{ name: 'lead', data: [0, 40, 80, 40, 0, -40, -80, -40], volume: 40, loopStart: 0, loopLength: 4 }],
        order: [0, 1],
        patterns: [
          [{ row: 0, channel: 0, period: 428, sample: 1 }, { row: 4, channel: 1, period: 214, sample: 1, effect: 0xc, parameter: 32 }],
          [{ row: 0, channel: 2, period: 856, sample: 1, effect: 0xf, parameter: 3 }],
        ],
      }),
    ],
    read: (bytes) => refusing(() => convertModuleToSong(bytes, 'fuzz.mod').song),
    save: songText,
    reopen: readSongText,
  },
  {
    name: 'sample-file',
    json: false,
    maxLength: 1 << 17,
    seeds: () => [buildWav({ rate: 8000, bits: 16, data: encodeSamples(sineSamples(8000, 0.05, 0.5), 16) }), build8svx(8363, Int8Array.from({ length: 64 }, (_, i) => Math.round(100 * Math.sin(i / 4))), 'Fuzz')],
    read: (bytes) => refusing(() => importSampleAsInstrument(bytes, bytes[0] === 0x46 ? 'fuzz.8svx' : 'fuzz.wav', createDefaultSong()).song),
    save: songText,
    reopen: readSongText,
  },
  {
    name: 'famitracker-text',
    json: false,
    maxLength: 1 << 16,
    seeds: () => [text(FAMITRACKER_TEXT)],
    read: (bytes) => refusing(() => convertFamiTrackerText(decode(bytes), 'fuzz.txt').song),
    save: songText,
    reopen: readSongText,
  },
  {
    name: 'famitracker-module',
    json: false,
    maxLength: 1 << 16,
    seeds: () => [
      buildFtm({
        instruments: [{ index: 0, name: 'Lead pulse', sequences: [0, -1, -1, -1, -1] }],
        sequences: [{ index: 0, type: 0, values: [15, 12, 8] }],
        rows: 16,
        frames: [[0, 0, 0, 0, 0], [1, 0, 0, 0, 0]],
        cells: [
          { channel: 0, pattern: 0, row: 0, note: 1, octave: 4, instrument: 0, volume: 15, effects: [[1, 6]] },
          { channel: 1, pattern: 0, row: 4, note: 4, octave: 3, instrument: 0 },
          { channel: 0, pattern: 1, row: 15, note: 12, octave: 5 },
        ],
      }),
    ],
    read: (bytes) => refusing(() => convertFamiTrackerModule(bytes, 'fuzz.ftm').song),
    save: songText,
    reopen: readSongText,
  },
  {
    name: 'c64-dump',
    json: false,
    maxLength: 4096,
    seeds: () => [Uint8Array.from([0x00, 0x30, ...Array.from({ length: 64 }, (_, i) => (i * 37) & 0xff)])],
    read: (bytes) => {
      const read = readC64Dump(bytes);
      return read.ok ? { ok: true, value: read.dump.asset } : { ok: false, error: read.error };
    },
    save: charsetText,
    reopen: readCharset,
  },
];
