// Pulse-width motion read from a capture: one voice's own sweep inside a note, and the
// sweep a whole tune runs on every voice at once (a player's global pulse LFO). Pure.

/** The deepest pulse-motion a tune's instrument holds. */
const MAX_SWEEP_DEPTH = 2047;

/** Widths below this half-range are a wobble, not a sweep worth a pulse-motion depth. */
export const MIN_SWEEP_DEPTH = 32;
/** The tune reader keeps pulse-motion speeds within this range. */
const SPEED_LIMITS = [0.1, 20] as const;

export interface PulseSweep {
  low: number;
  high: number;
  centre: number;
  depth: number;
  /** Cycles a second. */
  speed: number;
}

function clampSpeed(speed: number): number {
  return Math.round(Math.min(SPEED_LIMITS[1], Math.max(SPEED_LIMITS[0], speed)) * 100) / 100;
}

/** How often the values cross the centre going up. */
export function upwardCrossings(values: readonly number[], centre: number): number {
  let crossings = 0;
  for (let i = 1; i < values.length; i++) if (values[i - 1] < centre && values[i] >= centre) crossings++;
  return crossings;
}

/** One note's own sweep: half its range as depth and its cycles a second, or null when it barely moves. */
export function ownSweep(widths: readonly number[], frameRate: number): { depth: number; speed: number } | null {
  if (widths.length < 2) return null;
  const low = Math.min(...widths);
  const high = Math.max(...widths);
  // A width's range is 12 bits, so half of it can round to 2048: the tune holds at most 2047.
  const depth = Math.min(MAX_SWEEP_DEPTH, Math.round((high - low) / 2));
  if (depth < MIN_SWEEP_DEPTH) return null;
  const centre = (low + high) / 2;
  let crossings = 0;
  for (let i = 1; i < widths.length; i++) if (widths[i - 1] < centre !== widths[i] < centre) crossings++;
  // A one-way sweep inside a note is half a cycle.
  const cycles = Math.max(0.5, crossings / 2);
  return { depth, speed: clampSpeed(cycles / (widths.length / frameRate)) };
}

const PULSE_BIT = 0x40;
const AGREEING_SHARE = 0.75;
const AGREEMENT = 64;
const MIN_RANGE = 128;

/**
 * The sweep of a whole tune, when every sounding pulse voice follows one width: at least
 * 75 % of the frames with a gated pulse voice have all such voices within 64 of each other,
 * the common width spans at least 128 and rises through its centre at least twice.
 */
export function wholeTuneSweep(frames: readonly Uint8Array[], frameRate: number): PulseSweep | null {
  const signal: number[] = [];
  let played = 0;
  let agreeing = 0;
  for (const registers of frames) {
    const widths: number[] = [];
    for (let voice = 0; voice < 3; voice++) {
      const base = voice * 7;
      const control = registers[base + 4];
      if ((control & 1) === 1 && (control & PULSE_BIT) !== 0) widths.push(registers[base + 2] | ((registers[base + 3] & 15) << 8));
    }
    if (widths.length === 0) continue;
    played++;
    if (Math.max(...widths) - Math.min(...widths) > AGREEMENT) continue;
    agreeing++;
    signal.push(widths.reduce((sum, width) => sum + width, 0) / widths.length);
  }
  if (played === 0 || agreeing < AGREEING_SHARE * played) return null;
  const low = Math.min(...signal);
  const high = Math.max(...signal);
  if (high - low < MIN_RANGE) return null;
  const centre = (low + high) / 2;
  const crossings = upwardCrossings(signal, centre);
  if (crossings < 2) return null;
  return { low, high, centre: Math.round(centre), depth: Math.min(MAX_SWEEP_DEPTH, Math.round((high - low) / 2)), speed: clampSpeed(crossings / (played / frameRate)) };
}
