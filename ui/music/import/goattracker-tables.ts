// GoatTracker's instrument tables read as what they play: a table's steps from a pointer, the
// wave table's note column as an arpeggio, the pulse table's sweep, and the speed table's
// entries (vibrato, portamento and funktempo). Pure.
import type { GoatTable, GoatTrackerSong } from './goattracker-file';

const MAX_TABLE_STEPS = 96;
const JUMP = 255;

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** The table's rows from a 1-based pointer, following jumps, at most 96 and none twice. */
export function tableSteps(table: GoatTable, pointer: number): { left: number; right: number }[] {
  const steps: { left: number; right: number }[] = [];
  const seen = new Set<number>();
  let index = pointer - 1;
  while (pointer > 0 && index >= 0 && index < table.left.length && steps.length < MAX_TABLE_STEPS && !seen.has(index)) {
    seen.add(index);
    const left = table.left[index];
    const right = table.right[index];
    if (left === JUMP) {
      if (right === 0) break;
      index = right - 1;
      continue;
    }
    steps.push({ left, right });
    index++;
  }
  return steps;
}

const MAX_ARPEGGIO = 8;
const ARPEGGIO_REACH = 24;

/**
 * The wave table's note column as an arpeggio. Each step sounds for a frame (a delay step
 * $01..$0F for that many more), its right byte a relative note ($00..$5F up, $60..$7F down, $80 the
 * one before); what repeats is the part from the jump's target on, or the last step's note when
 * the program stops. `exact` is false when that could not be held in 8 steps within two
 * octaves, or the repeating part sets absolute notes.
 */
export function waveArpeggio(table: GoatTable, pointer: number): { offsets: number[]; rate: number; exact: boolean } {
  const frames: number[] = [];
  const firstFrame = new Map<number, number>();
  let exact = true;
  let offset = 0;
  let loopFrame = -1;
  let index = pointer - 1;
  while (pointer > 0 && index >= 0 && index < table.left.length && frames.length < 256) {
    if (firstFrame.has(index)) {
      loopFrame = firstFrame.get(index)!;
      break;
    }
    const left = table.left[index];
    const right = table.right[index];
    if (left === JUMP) {
      if (right === 0) break;
      firstFrame.set(index, frames.length);
      index = right - 1;
      continue;
    }
    firstFrame.set(index, frames.length);
    if (left >= 240 && left <= 254) {
      index++;
      continue;
    }
    const absolute = right >= 0x81 && right <= 0xdf;
    if (right < 0x60) offset = right;
    else if (right < 0x80) offset = right - 0x80;
    const duration = left >= 1 && left <= 15 ? left + 1 : 1;
    for (let frame = 0; frame < duration; frame++) frames.push(absolute ? Number.NaN : offset);
    index++;
  }
  let repeating = loopFrame >= 0 ? frames.slice(loopFrame) : frames.slice(-1);
  if (repeating.some(Number.isNaN)) {
    exact = false;
    repeating = repeating.filter((value) => !Number.isNaN(value));
  }
  if (repeating.length === 0) repeating = [0];
  const folded = repeating.map((value) => {
    let note = value;
    while (note > ARPEGGIO_REACH) note -= 12;
    while (note < -ARPEGGIO_REACH) note += 12;
    if (note !== value) exact = false;
    return note;
  });
  const runs: { value: number; length: number }[] = [];
  for (const value of folded) {
    if (runs.length > 0 && runs[runs.length - 1].value === value) runs[runs.length - 1].length++;
    else runs.push({ value, length: 1 });
  }
  // A wrap-around run (the last step's note carried into the first) counts as one.
  if (runs.length > 1 && runs[0].value === runs[runs.length - 1].value) {
    runs[0].length += runs.pop()!.length;
  }
  if (runs.length === 1) return { offsets: [runs[0].value], rate: 1, exact };
  const even = runs.every((run) => run.length === runs[0].length);
  if (even && runs.length <= MAX_ARPEGGIO) return { offsets: runs.map((run) => run.value), rate: clamp(runs[0].length, 1, 16), exact };
  if (folded.length <= MAX_ARPEGGIO) return { offsets: folded, rate: 1, exact };
  const lengths = runs.map((run) => run.length).sort((a, b) => a - b);
  return { offsets: runs.slice(0, MAX_ARPEGGIO).map((run) => run.value), rate: clamp(lengths[lengths.length >> 1], 1, 16), exact: false };
}

const PULSE_FRAMES = 500;

/**
 * The pulse table run for ten seconds of frames: $80..$FE sets the 12-bit width, $01..$7F adds
 * the signed right byte for that many frames, $FF jumps. The tune's pulse motion is a sine,
 * so the result is the swept range's centre, half its width as the depth, and its cycles a
 * second as the speed; null when the table sets nothing.
 */
export function pulseSweep(table: GoatTable, pointer: number): { centre: number; depth: number; speed: number } | null {
  let width: number | null = null;
  let low = Infinity;
  let high = -Infinity;
  let rises = 0;
  let rising = false;
  let index = pointer - 1;
  let frames = 0;
  let guard = 0;
  while (pointer > 0 && index >= 0 && index < table.left.length && frames < PULSE_FRAMES && guard++ < 4 * PULSE_FRAMES) {
    const left = table.left[index];
    const right = table.right[index];
    if (left === JUMP) {
      if (right === 0) break;
      index = right - 1;
      continue;
    }
    if (left >= 128) {
      width = ((left & 15) << 8) | right;
    } else if (left >= 1 && width !== null) {
      const step = right > 127 ? right - 256 : right;
      if (step > 0 && !rising) rises++;
      if (step !== 0) rising = step > 0;
      for (let frame = 0; frame < left && frames < PULSE_FRAMES; frame++, frames++) {
        width = (width + step) & 0xfff;
        low = Math.min(low, width);
        high = Math.max(high, width);
      }
      index++;
      continue;
    }
    if (width !== null) {
      low = Math.min(low, width);
      high = Math.max(high, width);
    }
    frames++;
    index++;
  }
  if (width === null) return null;
  if (low > high) low = high = width;
  const centre = clamp(Math.round((low + high) / 2), 1, 4094);
  const depth = Math.round((high - low) / 2);
  return { centre, depth: Math.min(depth, 2047), speed: clamp((rises * 50) / Math.max(1, frames), 0.1, 20) };
}

/** The speed-table entry a 1-based index names, or null. */
export function speedEntry(song: GoatTrackerSong, index: number): { left: number; right: number } | null {
  if (index <= 0 || index > song.tables.speed.left.length) return null;
  return { left: song.tables.speed.left[index - 1], right: song.tables.speed.right[index - 1] };
}
