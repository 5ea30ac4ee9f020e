// Builds Standard MIDI files for tests: a header and tracks of raw event bytes.

export function variableLength(value: number): number[] {
  const bytes = [value & 0x7f];
  for (let rest = Math.floor(value / 128); rest > 0; rest = Math.floor(rest / 128)) bytes.unshift((rest & 0x7f) | 0x80);
  return bytes;
}

function u32(value: number): number[] {
  return [(value >>> 24) & 0xff, (value >>> 16) & 0xff, (value >>> 8) & 0xff, value & 0xff];
}

function ascii(text: string): number[] {
  return [...text].map((c) => c.charCodeAt(0));
}

export function midiTrack(events: number[]): number[] {
  const body = [...events, 0x00, 0xff, 0x2f, 0x00];
  return [...ascii('MTrk'), ...u32(body.length), ...body];
}

export function midiFile(format: number, division: number, tracks: number[][]): Uint8Array {
  return Uint8Array.from([
    ...ascii('MThd'),
    ...u32(6),
    0,
    format,
    (tracks.length >> 8) & 0xff,
    tracks.length & 0xff,
    (division >> 8) & 0xff,
    division & 0xff,
    ...tracks.flat(),
  ]);
}

/** A tempo meta event after `delta` ticks. */
export function tempoEvent(delta: number, microseconds: number): number[] {
  return [...variableLength(delta), 0xff, 0x51, 0x03, (microseconds >> 16) & 0xff, (microseconds >> 8) & 0xff, microseconds & 0xff];
}
