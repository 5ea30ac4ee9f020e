// The byte encoding of a register capture (a tune's `stream`): one record per change of the
// SID's 25 registers, each the set of changed registers, their values and a wait in frames.
// The exact register player replays these bytes on the C64, so both sides must agree.

export const STREAM_REGISTERS = 25;
const VOICE_REGISTERS = 7;
const LONG_WAIT = 255;
const MAX_WAIT = 0xffff;

export type StreamEncoding = 'mask' | 'pairs';

export interface StreamEncodeOptions {
  encoding?: StreamEncoding;
  /** Only frames whose distance from the first is a multiple of this are considered. */
  stride?: number;
  /** Voices 1..3 kept; a left-out voice's registers read as 0. */
  voices?: readonly [boolean, boolean, boolean];
}

export interface EncodedStream {
  bytes: Uint8Array;
  /** Frames the encoding covers (the input's length). */
  frames: number;
  records: number;
  /** Register values stored over all records: the writes one pass replays. */
  writes: number;
}

// Registers 21..24 (filter and volume) belong to no voice and are always kept.
function keptRegisters(frame: Uint8Array, voices: readonly boolean[]): Uint8Array {
  const kept = frame.slice(0, STREAM_REGISTERS);
  for (let voice = 0; voice < 3; voice++) {
    if (!voices[voice]) kept.fill(0, voice * VOICE_REGISTERS, (voice + 1) * VOICE_REGISTERS);
  }
  return kept;
}

function pushWait(out: number[], wait: number): void {
  if (wait < LONG_WAIT) {
    out.push(wait);
  } else {
    out.push(LONG_WAIT, wait & 0xff, wait >> 8);
  }
}

function pushSet(out: number[], registers: readonly number[], encoding: StreamEncoding): void {
  if (encoding === 'mask') {
    let mask = 0;
    for (const register of registers) mask |= 1 << register;
    out.push(mask & 0xff, (mask >>> 8) & 0xff, (mask >>> 16) & 0xff, (mask >>> 24) & 0xff);
  } else {
    out.push(registers.length, ...registers);
  }
}

/** Encodes frames of 25 register values. */
export function encodeRegisterFrames(frames: readonly Uint8Array[], options: StreamEncodeOptions = {}): EncodedStream {
  const encoding = options.encoding ?? 'mask';
  const stride = Math.max(1, Math.floor(options.stride ?? 1));
  const voices = options.voices ?? [true, true, true];
  // Records: [frame index, changed registers, values].
  const records: { frame: number; registers: number[]; values: number[] }[] = [];
  let last: Uint8Array | null = null;
  for (let index = 0; index < frames.length; index += stride) {
    const current = keptRegisters(frames[index], voices);
    const changed: number[] = [];
    for (let register = 0; register < STREAM_REGISTERS; register++) {
      if (last === null || current[register] !== last[register]) changed.push(register);
    }
    if (last !== null && changed.length === 0) continue;
    records.push({ frame: index, registers: changed, values: changed.map((register) => current[register]) });
    last = current;
  }
  const out: number[] = [];
  let recordCount = 0;
  let writes = 0;
  records.forEach((record, i) => {
    const next = records[i + 1];
    let wait = next ? next.frame - record.frame - 1 : 0;
    pushSet(out, record.registers, encoding);
    out.push(...record.values);
    recordCount++;
    writes += record.registers.length;
    // A wait past 16 bits continues in records that change nothing.
    while (wait > MAX_WAIT) {
      pushWait(out, MAX_WAIT);
      wait -= MAX_WAIT + 1;
      pushSet(out, [], encoding);
      recordCount++;
    }
    pushWait(out, wait);
  });
  return { bytes: Uint8Array.from(out), frames: frames.length, records: recordCount, writes };
}

/**
 * Replays encoded records into frames: each record's state holds for its wait, and the last
 * state pads the result to `frameCount`. Throws on bytes that end inside a record.
 */
export function decodeRegisterStream(bytes: Uint8Array, encoding: StreamEncoding, frameCount: number): Uint8Array[] {
  const frames: Uint8Array[] = [];
  const state = new Uint8Array(STREAM_REGISTERS);
  let at = 0;
  const take = (): number => {
    if (at >= bytes.length) throw new Error('The register stream ends inside a record.');
    return bytes[at++];
  };
  while (at < bytes.length && frames.length < frameCount) {
    const registers: number[] = [];
    if (encoding === 'mask') {
      const mask = (take() | (take() << 8) | (take() << 16) | (take() << 24)) >>> 0;
      for (let register = 0; register < 32; register++) if ((mask >>> register) & 1) registers.push(register);
    } else {
      const count = take();
      for (let i = 0; i < count; i++) registers.push(take());
    }
    for (const register of registers) {
      const value = take();
      if (register < STREAM_REGISTERS) state[register] = value;
    }
    let wait = take();
    if (wait === LONG_WAIT) wait = take() | (take() << 8);
    for (let i = 0; i <= wait && frames.length < frameCount; i++) frames.push(state.slice());
  }
  while (frames.length < frameCount) frames.push(state.slice());
  return frames;
}

/** Lower-case hex, as a tune stores its stream. */
export function streamToHex(bytes: Uint8Array): string {
  let text = '';
  for (const byte of bytes) text += byte.toString(16).padStart(2, '0');
  return text;
}

export function streamFromHex(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length / 2);
  for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(text.slice(i * 2, i * 2 + 2), 16);
  return bytes;
}
