// Notes to chip values and rows to time: the conversions the preview synthesiser and the
// exported player share, so both play a tune at the same pitch and tempo.
import type { SidClock, SidTune } from './sid-tune';

/** The chip's clock in Hz. */
export const SID_CLOCK_HZ: Readonly<Record<SidClock, number>> = { pal: 985248, ntsc: 1022727 };
/** Video frames per second: the exported player runs once per frame. */
export const REFRESH_RATE: Readonly<Record<SidClock, number>> = { pal: 50, ntsc: 60 };

/** A frequency in Hz, as opposed to the chip's 16-bit frequency value. */
export type Hertz = number;
/** The 16-bit value written to a voice's FREQ registers. */
export type ChipFrequency = number;

/** The pitch of MIDI note n in Hz, detuned by the tune's tuning in cents. */
export function noteHz(midi: number, tuningCents = 0): Hertz {
  return 440 * Math.pow(2, (midi - 69) / 12) * Math.pow(2, tuningCents / 1200);
}

/** The chip frequency value of a pitch on a clock, clamped to 16 bits. */
export function hzToChipFrequency(hz: Hertz, clock: SidClock): ChipFrequency {
  return Math.min(65535, Math.max(0, Math.round((hz * 16777216) / SID_CLOCK_HZ[clock])));
}

/** The chip frequency value of a note in a tune (its tuning included). */
export function noteChipFrequency(midi: number, clock: SidClock, tuningCents = 0): ChipFrequency {
  return hzToChipFrequency(noteHz(midi, tuningCents), clock);
}

/** Seconds per row: 2.5 / bpm × speed (speed 6 at 125 bpm is 0.12 s). */
export function rowSeconds(tune: Pick<SidTune, 'bpm' | 'speed'>): number {
  return (2.5 / tune.bpm) * tune.speed;
}

export function refreshRate(tune: Pick<SidTune, 'clock'>): number {
  return REFRESH_RATE[tune.clock];
}

/** Video frames per row in the exported player. */
export function hardwareSpeed(tune: Pick<SidTune, 'bpm' | 'speed' | 'clock'>): number {
  const frames = Math.round((refreshRate(tune) * 2.5 * tune.speed) / tune.bpm);
  return Math.min(255, Math.max(1, frames));
}

/** How the player stretches tick counts written for `speed` ticks a row onto its frames. */
export function tickScale(tune: Pick<SidTune, 'bpm' | 'speed' | 'clock'>): number {
  return hardwareSpeed(tune) / tune.speed;
}

/** An instrument's gate length in player frames. */
export function playerGateTicks(gateTicks: number, tune: Pick<SidTune, 'bpm' | 'speed' | 'clock'>): number {
  return Math.min(255, Math.max(1, Math.round(gateTicks * tickScale(tune))));
}
