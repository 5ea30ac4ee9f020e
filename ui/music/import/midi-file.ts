// A Standard MIDI file read down to what the music workshops arrange: its notes (channel,
// key, start and length in ticks), the division and the tempo map. Both workshops' MIDI
// conversions start from this. Errors are thrown as one sentence.

export interface MidiNote {
  /** 0..15; 9 is the percussion channel. */
  channel: number;
  key: number;
  velocity: number;
  start: number;
  /** Ticks; 0 for a percussion hit that was never released. */
  duration: number;
}

export interface MidiTempo {
  tick: number;
  /** Microseconds per quarter note from this tick on. */
  tempo: number;
}

export interface MidiFile {
  format: number;
  /** Ticks per quarter note. */
  division: number;
  /** Microseconds per quarter note at the start: the first tempo event at tick 0, else 500,000. */
  tempo: number;
  /** Every tempo change by tick (one at tick 0 always), the later of two on one tick winning. */
  tempos: MidiTempo[];
  /** Notes by start tick then key; those never released are kept (see `unreleased`). */
  notes: MidiNote[];
  /**
   * Notes without a note-off: percussion ones are hits (duration 0), others are held to the
   * next note on their channel and key, else to their track's end.
   */
  unreleased: number;
}

export const PERCUSSION_CHANNEL = 9;
const DEFAULT_TEMPO = 500_000;

class MidiReader {
  at = 0;
  constructor(
    private readonly bytes: Uint8Array,
    private readonly end: number,
  ) {}

  get remaining(): number {
    return this.end - this.at;
  }

  byte(): number {
    if (this.at >= this.end) throw new Error('MIDI track data is malformed.');
    return this.bytes[this.at++];
  }

  skip(count: number): void {
    if (count > this.remaining) throw new Error('MIDI track data is malformed.');
    this.at += count;
  }

  /** A variable-length number: 7 bits a byte, the high bit says another byte follows. */
  variable(): number {
    let value = 0;
    for (let i = 0; i < 4; i++) {
      const byte = this.byte();
      value = value * 128 + (byte & 0x7f);
      if ((byte & 0x80) === 0) return value;
    }
    throw new Error('MIDI track data is malformed.');
  }
}

function text(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(...bytes.subarray(at, at + 4));
}

function u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
}

function u16(bytes: Uint8Array, at: number): number {
  return (bytes[at] << 8) | bytes[at + 1];
}

export function parseMidiFile(bytes: Uint8Array): MidiFile {
  if (bytes.length < 14 || text(bytes, 0) !== 'MThd') throw new Error('This is not a Standard MIDI file.');
  const headerLength = u32(bytes, 4);
  const format = u16(bytes, 8);
  const trackCount = u16(bytes, 10);
  const division = u16(bytes, 12);
  if (format > 2 || trackCount === 0 || (division & 0x8000) !== 0) throw new Error('Only PPQN-based MIDI files are supported.');

  const tempoEvents: { tick: number; tempo: number; order: number }[] = [];
  const notes: MidiNote[] = [];
  let unreleased = 0;
  let at = 8 + headerLength;
  for (let track = 0; track < trackCount && at + 8 <= bytes.length; track++) {
    if (text(bytes, at) !== 'MTrk') throw new Error('MIDI track data is malformed.');
    const length = u32(bytes, at + 4);
    const end = Math.min(bytes.length, at + 8 + length);
    const reader = new MidiReader(bytes, end);
    reader.at = at + 8;
    // Open notes per channel and key, oldest first: a note-off closes the oldest.
    const open = new Map<number, { start: number; velocity: number }[]>();
    // Every note-on tick per channel and key, in order.
    const strikes = new Map<number, number[]>();
    let tick = 0;
    let status = 0;
    while (reader.remaining > 0) {
      tick += reader.variable();
      let first = reader.byte();
      if (first < 0x80) {
        if (status === 0) throw new Error('MIDI track data is malformed.');
        reader.at -= 1; // running status: this byte is the first data byte
        first = status;
      } else if (first < 0xf0) {
        status = first;
      }
      if (first === 0xff) {
        const type = reader.byte();
        const size = reader.variable();
        if (type === 0x51 && size >= 3) {
          const tempo = (reader.byte() << 16) | (reader.byte() << 8) | reader.byte();
          if (tempo > 0) tempoEvents.push({ tick, tempo, order: tempoEvents.length });
          reader.skip(size - 3);
        } else {
          reader.skip(size);
        }
        continue;
      }
      if (first === 0xf0 || first === 0xf7) {
        reader.skip(reader.variable());
        continue;
      }
      const kind = first & 0xf0;
      const channel = first & 0x0f;
      if (kind === 0xc0 || kind === 0xd0) {
        reader.skip(1);
        continue;
      }
      const data1 = reader.byte();
      const data2 = reader.byte();
      if (kind !== 0x80 && kind !== 0x90) continue;
      const slot = channel * 128 + (data1 & 0x7f);
      if (kind === 0x90 && data2 > 0) {
        const list = open.get(slot) ?? [];
        list.push({ start: tick, velocity: data2 });
        const struck = strikes.get(slot) ?? [];
        struck.push(tick);
        strikes.set(slot, struck);
        open.set(slot, list);
      } else {
        const opened = open.get(slot)?.shift();
        if (opened) notes.push({ channel, key: data1 & 0x7f, velocity: opened.velocity, start: opened.start, duration: Math.max(1, tick - opened.start) });
      }
    }
    // Notes never released (a drum part, or one that sends no note-offs): held to the next
    // strike of their key, else to the track's end; percussion ones are hits.
    for (const [slot, list] of open) {
      const struck = strikes.get(slot) ?? [];
      for (const opened of list) {
        const next = struck[firstAfter(struck, opened.start)] ?? tick;
        notes.push(releasedAt(slot >> 7, slot & 0x7f, opened, next));
      }
      unreleased += list.length;
    }
    at = at + 8 + length;
  }
  notes.sort((a, b) => a.start - b.start || a.key - b.key);
  if (notes.length === 0) throw new Error('The MIDI file contains no playable notes.');
  tempoEvents.sort((a, b) => a.tick - b.tick || a.order - b.order);
  const tempos: MidiTempo[] = [{ tick: 0, tempo: DEFAULT_TEMPO }];
  for (const { tick, tempo } of tempoEvents) {
    if (tempos[tempos.length - 1].tick === tick) tempos[tempos.length - 1].tempo = tempo;
    else tempos.push({ tick, tempo });
  }
  return { format, division, tempo: tempos[0].tempo, tempos, notes, unreleased };
}

/** The index of the first value above `value` in an ascending list (its length when none is). */
function firstAfter(sorted: readonly number[], value: number): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (sorted[middle] > value) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** A note never released: a percussion hit, else held until `tick`. */
function releasedAt(channel: number, key: number, opened: { start: number; velocity: number }, tick: number): MidiNote {
  const duration = channel === PERCUSSION_CHANNEL ? 0 : Math.max(1, tick - opened.start);
  return { channel, key, velocity: opened.velocity, start: opened.start, duration };
}
