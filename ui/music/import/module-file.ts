// A ProTracker module read as it is stored: title, 31 samples, the order table, the
// signature's channel count and the patterns. The Music Workshop's
// module conversion starts from this. Errors are thrown as one sentence.
import { stripControlCharacters } from '../../common/generated-text';

export interface ModuleSample {
  /** 1..31 */
  number: number;
  name: string;
  lengthBytes: number;
  /** -8..7 */
  finetune: number;
  /** 0..64 */
  volume: number;
  loopStartBytes: number;
  loopLengthBytes: number;
  /** The sample data as stored, cut where the file ends. */
  data: Int8Array;
}

export interface ModuleCell {
  period: number;
  sample: number;
  effect: number;
  parameter: number;
}

export interface ProTrackerModule {
  title: string;
  signature: string;
  channels: number;
  samples: ModuleSample[];
  songLength: number;
  restartPosition: number;
  /** The first `songLength` entries of the order table. */
  order: number[];
  /** Per pattern, 64 rows of every channel (the song keeps four; the flow commands may sit on any). */
  patterns: ModuleCell[][][];
}

const HEADER_LENGTH = 1084;
const SIGNATURE_OFFSET = 1080;
const ROWS = 64;

const SIGNATURE_CHANNELS: Record<string, number> = {
  'M.K.': 4, 'M!K!': 4, 'M&K!': 4, 'N.T.': 4, NSMS: 4, 'WOW!': 4, FLT4: 4, EXO4: 4, FA04: 4,
  FLT8: 8, EXO8: 8, FA08: 8, CD81: 8, OCTA: 8, OKTA: 8,
  CD61: 6,
  TDZ1: 1, TDZ2: 2, TDZ3: 3,
};

/** Other formats recognised by how they start, for a message that says what the file is. */
const OTHER_FORMATS: [string, string][] = [
  ['Extended Module: ', 'a FastTracker 2 XM module'],
  ['IMPM', 'an Impulse Tracker IT module'],
  ['MTM', 'a MultiTracker MTM module'],
  ['MMD0', 'an OctaMED MMD0 module'],
  ['MMD1', 'an OctaMED MMD1 module'],
  ['MMD2', 'an OctaMED MMD2 module'],
  ['MMD3', 'an OctaMED MMD3 module'],
  ['FAR\u00fe', 'a Farandole Composer module'],
  ['MAS_UTrack_V00', 'an UltraTracker ULT module'],
  ['!Scream!', 'a Scream Tracker STM module'],
  ['DDMF', 'a DSIK DMF module'],
  ['RIFF', 'a RIFF file, such as a WAV'],
  ['FORM', 'an IFF file, such as an 8SVX sample or an ILBM image'],
  ['OggS', 'an Ogg audio file'],
  ['fLaC', 'a FLAC audio file'],
  ['ID3', 'an MP3 file'],
  ['PK', 'a zip archive'],
  ['%PDF', 'a PDF document'],
];

function latin1(bytes: Uint8Array, at: number, length: number): string {
  return String.fromCharCode(...bytes.subarray(at, at + length));
}

function fixedText(bytes: Uint8Array, at: number, length: number): string {
  const raw = latin1(bytes, at, length);
  const end = raw.indexOf('\0');
  return stripControlCharacters(end >= 0 ? raw.slice(0, end) : raw).trim();
}

function word(bytes: Uint8Array, at: number): number {
  return (bytes[at] << 8) | bytes[at + 1];
}

/** The channel count a signature stands for, or null for an unknown one. */
export function signatureChannels(signature: string): number | null {
  if (signature in SIGNATURE_CHANNELS) return SIGNATURE_CHANNELS[signature];
  // "6CHN", and with two digits "10CH" and "32CH" too.
  const match = /^(?:(\d{1,2})(?:CHN|CN)|(\d\d)CH)$/.exec(signature.replace(/[ \0]+$/, ''));
  if (match === null) return null;
  const channels = Number(match[1] ?? match[2]);
  return channels >= 1 && channels <= 32 ? channels : null;
}

/** Whether the bytes carry a module signature at offset 1080. */
export function looksLikeModule(bytes: Uint8Array): boolean {
  return bytes.length >= HEADER_LENGTH && signatureChannels(latin1(bytes, SIGNATURE_OFFSET, 4)) !== null;
}

function lookalike(bytes: Uint8Array): string | null {
  for (const [start, kind] of OTHER_FORMATS) if (latin1(bytes, 0, start.length) === start) return kind;
  if (latin1(bytes, 44, 4) === 'SCRM') return 'a Scream Tracker 3 S3M module';
  return null;
}

function printable(text: string): boolean {
  return [...text].every((c) => c.charCodeAt(0) >= 0x20 && c.charCodeAt(0) < 0x7f);
}

export function parseProTrackerModule(bytes: Uint8Array): ProTrackerModule {
  if (bytes.length < HEADER_LENGTH) throw new Error('This file is too short to be a ProTracker module.');
  const signature = latin1(bytes, SIGNATURE_OFFSET, 4);
  const channels = signatureChannels(signature);
  if (channels === null) {
    const kind = lookalike(bytes);
    if (kind !== null) {
      throw new Error(
        `This looks like ${kind}, which the Music Workshop does not read. Import a ProTracker module (.mod), or a WAV or 8SVX sample as an instrument.`,
      );
    }
    if (!printable(signature)) {
      throw new Error(
        'This has no module signature at offset 1080. It may be a 15-instrument SoundTracker module, which this importer does not read, or not a module at all.',
      );
    }
    throw new Error(`Not a ProTracker module: the signature at offset 1080 is "${signature}", not M.K. or one of the other tracker ids.`);
  }
  const songLength = Math.min(128, bytes[950]);
  if (songLength === 0) throw new Error('This module has an empty order table, so there is nothing to play.');
  const orderTable = [...bytes.subarray(952, 952 + 128)];
  const patternBytes = ROWS * channels * 4;
  // The file holds as many patterns as the highest entry of the whole table names; some
  // trackers leave stale entries past the song's length and save only the patterns it plays.
  let patternCount = Math.max(...orderTable) + 1;
  if (bytes.length < HEADER_LENGTH + patternCount * patternBytes) patternCount = Math.max(...orderTable.slice(0, songLength)) + 1;
  const sampleStart = HEADER_LENGTH + patternCount * patternBytes;
  if (bytes.length < sampleStart) throw new Error('This module names more patterns than the file contains; it is truncated.');

  const patterns: ModuleCell[][][] = [];
  for (let pattern = 0; pattern < patternCount; pattern++) {
    const rows: ModuleCell[][] = [];
    for (let row = 0; row < ROWS; row++) {
      const cells: ModuleCell[] = [];
      for (let channel = 0; channel < channels; channel++) {
        const at = HEADER_LENGTH + pattern * patternBytes + (row * channels + channel) * 4;
        const [a, b, c, d] = bytes.subarray(at, at + 4);
        cells.push({ period: ((a & 0x0f) << 8) | b, sample: (a & 0xf0) | (c >> 4), effect: c & 0x0f, parameter: d });
      }
      rows.push(cells);
    }
    patterns.push(rows);
  }

  const samples: ModuleSample[] = [];
  let dataAt = sampleStart;
  for (let index = 0; index < 31; index++) {
    const at = 20 + 30 * index;
    const lengthBytes = word(bytes, at + 22) * 2;
    const finetune = bytes[at + 24] & 0x0f;
    const data = bytes.subarray(Math.min(bytes.length, dataAt), Math.min(bytes.length, dataAt + lengthBytes));
    dataAt += lengthBytes;
    samples.push({
      number: index + 1,
      name: fixedText(bytes, at, 22) || `Sample ${String(index + 1).padStart(2, '0')}`,
      lengthBytes,
      finetune: finetune > 7 ? finetune - 16 : finetune,
      volume: Math.min(64, bytes[at + 25]),
      loopStartBytes: word(bytes, at + 26) * 2,
      loopLengthBytes: word(bytes, at + 28) * 2,
      data: new Int8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.length)),
    });
  }

  return {
    title: fixedText(bytes, 0, 20),
    signature,
    channels,
    samples,
    songLength,
    restartPosition: bytes[951],
    order: orderTable.slice(0, songLength),
    patterns,
  };
}
