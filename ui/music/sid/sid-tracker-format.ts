// What a SID tune's cells can hold, for the tracker grid: notes from C-0 up to the highest
// whose frequency value still fits the chip's 16-bit register at the tune's clock and
// tuning, the tune's instruments, and the SID effect letters with decimal digits.
import type { TrackerFormat } from '../tracker/tracker-edit';
import { committedNote, filterEffectText } from './sid-edit-model';
import { noteHz, SID_CLOCK_HZ } from './sid-timing';
import type { SidTune } from './sid-tune';
import { noteName } from './sid-vocabulary';

const LOWEST_NAMED_NOTE = 12;

function highestPlayableNote(tune: Pick<SidTune, 'clock' | 'tuningCents'>): number {
  let midi = 119;
  // The register is clamped at 65535, so the first note below the clamp is the last true one.
  while (midi > LOWEST_NAMED_NOTE && Math.round((noteHz(midi, tune.tuningCents ?? 0) * 16777216) / SID_CLOCK_HZ[tune.clock]) > 65535) midi -= 1;
  return midi;
}

export function sidTrackerFormat(tune: Pick<SidTune, 'clock' | 'tuningCents' | 'instruments'>): TrackerFormat {
  const highestNote = highestPlayableNote(tune);
  return {
    lowestNote: LOWEST_NAMED_NOTE,
    highestNote,
    noteRangeText: `the SID plays C-0 to ${noteName(highestNote)} at this clock.`,
    highestInstrument: Math.max(1, ...tune.instruments.map((instrument) => instrument.id)),
    cleanEffect: filterEffectText,
    effectRadix: 10,
    typedNote: committedNote,
  };
}
