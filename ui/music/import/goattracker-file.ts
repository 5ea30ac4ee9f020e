// A GoatTracker v2 song (.sng, "GTS5") read as it is stored: names, each subtune's three
// order lists, instruments, the wave, pulse, filter and speed tables, and the patterns. The
// SID workshop's .sng conversion starts from this. Errors are thrown as one sentence.
import { stripControlCharacters } from '../../common/generated-text';

export interface GoatOrderList {
  entries: number[];
  restart: number;
}

export interface GoatInstrument {
  /** 1-based, as patterns name it. */
  number: number;
  ad: number;
  sr: number;
  wavePointer: number;
  pulsePointer: number;
  filterPointer: number;
  vibratoPointer: number;
  vibratoDelay: number;
  gateTimer: number;
  firstWave: number;
  name: string;
}

export interface GoatTable {
  left: number[];
  right: number[];
}

export interface GoatRow {
  note: number;
  instrument: number;
  command: number;
  data: number;
}

export interface GoatTrackerSong {
  name: string;
  author: string;
  copyright: string;
  /** Per subtune, the three channels' order lists. */
  subtunes: [GoatOrderList, GoatOrderList, GoatOrderList][];
  instruments: GoatInstrument[];
  tables: { wave: GoatTable; pulse: GoatTable; filter: GoatTable; speed: GoatTable };
  /** Rows up to (not including) the end marker. */
  patterns: GoatRow[][];
}

const TRUNCATED = 'The GoatTracker SNG file is truncated or malformed.';
const END_OF_ORDER = 255;
const END_OF_PATTERN = 255;

class SngReader {
  at = 0;
  constructor(private readonly bytes: Uint8Array) {}

  byte(): number {
    if (this.at >= this.bytes.length) throw new Error(TRUNCATED);
    return this.bytes[this.at++];
  }

  bytesOf(count: number): number[] {
    if (this.at + count > this.bytes.length) throw new Error(TRUNCATED);
    const values = [...this.bytes.subarray(this.at, this.at + count)];
    this.at += count;
    return values;
  }

  /** Fixed-length text without zero bytes, bytes above 127 or control characters, trimmed. */
  text(length: number): string {
    const kept = this.bytesOf(length).filter((byte) => byte !== 0 && byte <= 127);
    return stripControlCharacters(String.fromCharCode(...kept)).trim();
  }
}

export function parseGoatTrackerSong(bytes: Uint8Array): GoatTrackerSong {
  const reader = new SngReader(bytes);
  if (bytes.length < 4 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'GTS5') {
    throw new Error('This is not a GoatTracker v2 SNG file (expected GTS5).');
  }
  reader.at = 4;
  const name = reader.text(32);
  const author = reader.text(32);
  const copyright = reader.text(32);
  const subtuneCount = reader.byte();
  if (subtuneCount < 1) throw new Error('The GoatTracker file does not contain a subtune.');

  const subtunes: GoatTrackerSong['subtunes'] = [];
  for (let subtune = 0; subtune < subtuneCount; subtune++) {
    const channels: GoatOrderList[] = [];
    for (let channel = 0; channel < 3; channel++) {
      const stored = reader.bytesOf(reader.byte() + 1);
      const marker = stored.indexOf(END_OF_ORDER);
      if (marker < 0 || marker + 1 >= stored.length) throw new Error(`GoatTracker channel ${channel + 1} has no restart marker.`);
      channels.push({ entries: stored.slice(0, marker), restart: stored[marker + 1] });
    }
    subtunes.push(channels as [GoatOrderList, GoatOrderList, GoatOrderList]);
  }

  const instruments: GoatInstrument[] = [];
  const instrumentCount = reader.byte();
  for (let number = 1; number <= instrumentCount; number++) {
    const [ad, sr, wavePointer, pulsePointer, filterPointer, vibratoPointer, vibratoDelay, gateTimer, firstWave] = reader.bytesOf(9);
    instruments.push({ number, ad, sr, wavePointer, pulsePointer, filterPointer, vibratoPointer, vibratoDelay, gateTimer, firstWave, name: reader.text(16) });
  }

  const table = (): GoatTable => {
    const length = reader.byte();
    return { left: reader.bytesOf(length), right: reader.bytesOf(length) };
  };
  const tables = { wave: table(), pulse: table(), filter: table(), speed: table() };

  const patterns: GoatRow[][] = [];
  const patternCount = reader.byte();
  for (let pattern = 0; pattern < patternCount; pattern++) {
    const rowCount = reader.byte();
    const rows: GoatRow[] = [];
    let ended = false;
    for (let row = 0; row < rowCount; row++) {
      const [note, instrument, command, data] = reader.bytesOf(4);
      if (note === END_OF_PATTERN) ended = true;
      if (!ended) rows.push({ note, instrument, command, data });
    }
    patterns.push(rows);
  }
  return { name, author, copyright, subtunes, instruments, tables, patterns };
}
