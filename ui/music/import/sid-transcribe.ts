// A register capture turned into an editable SID tune: note onsets per voice (arpeggios read
// as one note whose patch arpeggiates), the row grid and tempo, the clock and tuning, the filter,
// patches keyed by how they sound (at most 32), OFF rows and 32-row patterns, plus the warnings
// that say what the transcription could not keep.
import { createDefaultTune, defaultInstrument, emptyRow, MAX_INSTRUMENTS, type SidClock, type SidInstrument, type SidPattern, type SidRow, type SidTune, type WaveStep } from '../sid/sid-tune';
import { FILTER_MODES, noteName, WAVEFORM_BITS, WAVEFORM_PARTS, type FilterMode } from '../sid/sid-vocabulary';
import { encodeRegisterFrames, streamToHex } from '../sid/register-stream';
import type { RegisterCapture } from './sid-capture';
import type { SidFile } from './sid-file';
import { ownSweep, wholeTuneSweep } from './pulse-sweep';
import { fitVibrato } from './vibrato-fit';
import { mergeClosest } from './patch-merge';

const SID_CLOCK = { pal: 985248, ntsc: 1022727 } as const;
const VIDEO_RATE = { pal: 50, ntsc: 60 } as const;
const MIN_PITCH = 200;
const MAX_ROWS = 2048;
const PATTERN_ROWS = 32;
const LONG_GATE = 600;
const MAX_STREAM_BYTES = 16384;
/** Frames after a gate start that still belong to the note's start. */
const NOTE_START_FRAMES = 3;
/** Frames after the gate closes in which a chord still counts as the note's. */
const RELEASE_CHORD_FRAMES = 32;
/** Starts tried inside one evenly spaced run of pitch changes before it is given up as no chord. */
const MAX_RUN_STARTS = 32;

interface Note {
  voice: number;
  onset: number;
  /** The note's pitch as a fractional MIDI number, or null when it has none. */
  pitch: number | null;
  arpeggio: number[];
  arpeggioRate: number;
  /** Frames the gate stays on from the onset, at most 600. */
  gateFrames: number;
  row: number;
  instrument: number;
  /** Pitch changes inside the note that made no new note: a slide, a bend or a vibrato. */
  bends: number;
}

export interface SidTranscription {
  tune: SidTune;
  warnings: string[];
  /** Seconds of the tune's own player the transcription covers. */
  seconds: number;
}

function plural(n: number): string {
  return n === 1 ? '' : 's';
}

function median(values: number[]): number {
  if (values.length === 0) return 0;
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function mostCommon<T>(values: T[], fallback: T): T {
  const counts = new Map<T, number>();
  for (const value of values) counts.set(value, (counts.get(value) ?? 0) + 1);
  let best = fallback;
  let bestCount = 0;
  for (const [value, count] of counts) {
    if (count > bestCount) {
      best = value;
      bestCount = count;
    }
  }
  return best;
}

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** A 16-bit frequency value as a fractional MIDI number on a clock. */
function pitchOf(frequency: number, clock: SidClock): number {
  const hz = (frequency * SID_CLOCK[clock]) / 16777216;
  return 69 + 12 * Math.log2(hz / 440);
}

function centsFromSemitone(pitch: number, tuning = 0): number {
  const shifted = pitch - tuning / 100;
  return (shifted - Math.round(shifted)) * 100;
}

function waveformOf(control: number): string | null {
  const parts = WAVEFORM_PARTS.filter((part) => (control & WAVEFORM_BITS[part]) !== 0);
  return parts.length === 0 ? null : parts.join('+');
}

function filterModeOf(register24: number): FilterMode {
  const bits = register24 & 0x70;
  return FILTER_MODES.find((mode) => mode.bits === bits)?.mode ?? 'off';
}

class VoiceView {
  constructor(
    private readonly frames: readonly Uint8Array[],
    private readonly base: number,
  ) {}

  gate(frame: number): boolean {
    return (this.frames[frame][this.base + 4] & 1) === 1;
  }

  frequency(frame: number): number {
    const registers = this.frames[frame];
    return registers[this.base] | (registers[this.base + 1] << 8);
  }

  control(frame: number): number {
    return this.frames[frame][this.base + 4];
  }

  pulseWidth(frame: number): number {
    const registers = this.frames[frame];
    return registers[this.base + 2] | ((registers[this.base + 3] & 15) << 8);
  }

  ad(frame: number): number {
    return this.frames[frame][this.base + 5];
  }

  sr(frame: number): number {
    return this.frames[frame][this.base + 6];
  }
}

interface Counters {
  chords: number;
  chordChanges: number;
  bends: number;
}

/** An arpeggio read from a run of evenly spaced pitch changes, or null. */
function readArpeggio(
  steps: { pitch: number; length: number }[],
  endsAtLastChange: boolean,
  framesAfter: number,
  spacing: number,
): { offsets: number[]; rate: number; cycle: number } | null {
  if (steps[0].pitch === null) return null;
  const first = steps[0].pitch;
  const near = (a: number, b: number) => Math.abs(a - b) * 100 <= 25;
  const offsetsOf = (cycle: { pitch: number }[], limit: number) => {
    const offsets = cycle.map((step) => Math.round(step.pitch - first));
    return offsets.every((offset) => Math.abs(offset) <= limit) ? offsets : null;
  };
  const shape = (cycle: { pitch: number; length: number }[], offsets: number[]) => {
    if (cycle.every((step) => near(step.pitch, cycle[0].pitch))) {
      // Steps of one pitch each to the next that wander 50 cents or more over the run are a
      // slide, whose held pitches are notes of their own, not a chord of one note.
      const pitches = steps.map((step) => step.pitch);
      if ((Math.max(...pitches) - Math.min(...pitches)) * 100 >= 50) return null;
      return { offsets: [0], rate: cycle[0].length, cycle: cycle.length };
    }
    const lengths = cycle.map((step) => step.length);
    if (lengths.every((length) => length === lengths[0])) return { offsets, rate: Math.max(1, lengths[0]), cycle: cycle.length };
    // A run cut short at either end by the note's start or the next gate: its inner steps give the rate.
    const inner = lengths.slice(1, -1);
    if (inner.length > 0 && inner.every((length) => length === inner[0]) && lengths[0] <= inner[0] && lengths[lengths.length - 1] <= inner[0]) {
      return { offsets, rate: Math.max(1, inner[0]), cycle: cycle.length };
    }
    const perFrame = offsets.flatMap((offset, i) => new Array(lengths[i]).fill(offset));
    if (perFrame.length <= 8) return { offsets: perFrame, rate: 1, cycle: cycle.length };
    return { offsets, rate: Math.max(1, lengths[0]), cycle: cycle.length };
  };
  for (let size = 2; size <= 4; size++) {
    if (steps.length < size * 2) break;
    let repeats = true;
    for (let i = 0; i + size < steps.length && repeats; i++) repeats = near(steps[i].pitch, steps[i + size].pitch);
    if (!repeats) continue;
    // The first cycle can be cut short by the note's start frames; a whole second one is the shape.
    const cycle = steps.length > 2 * size ? steps.slice(size, 2 * size) : steps.slice(0, size);
    const offsets = offsetsOf(cycle, 24);
    if (offsets) return shape(cycle, offsets);
  }
  if (steps.length < 2 || steps.length > 8) return null;
  if (endsAtLastChange && framesAfter > spacing + 1) return null;
  const offsets = offsetsOf(steps, steps.length <= 4 ? 12 : 24);
  return offsets ? shape(steps, offsets) : null;
}

/** A note's pitch in cents from its onset's, frame by frame while its gate is on and before the voice's next note. */
function noteCents(view: VoiceView, note: Note, voiceNotes: readonly Note[], length: number, clock: SidClock): number[] {
  const next = voiceNotes.find((other) => other.onset > note.onset)?.onset ?? length;
  const end = Math.min(length, next, note.onset + Math.max(1, note.gateFrames));
  const start = view.frequency(note.onset);
  if (start < MIN_PITCH) return [];
  const cents: number[] = [];
  for (let f = note.onset; f < end; f++) {
    const frequency = view.frequency(f);
    if (frequency < MIN_PITCH) break;
    cents.push((pitchOf(frequency, clock) - pitchOf(start, clock)) * 100);
  }
  return cents;
}

/** Onsets of one voice: gate starts, gates turning on, held pitch changes and arpeggio runs. */
function detectNotes(view: VoiceView, voice: number, length: number, gateStarts: readonly number[], clock: SidClock, counters: Counters): Note[] {
  const notes: Note[] = [];
  const gateStartSet = new Set(gateStarts.filter((frame) => frame < length));
  // Noise has no pitch to follow, and the test bit holds the oscillator still: a drum's hit
  // and a note's start frame say nothing about the note's pitch.
  const pitchAt = (frame: number): number | null => {
    const frequency = view.frequency(frame);
    const control = view.control(frame);
    if ((control & 0xf0) === 0x80 || (control & 8) !== 0) return null;
    return frequency >= MIN_PITCH ? pitchOf(frequency, clock) : null;
  };
  const gateLength = (onset: number) => {
    let frames = 0;
    while (onset + frames < length && view.gate(onset + frames) && frames < LONG_GATE) frames++;
    return frames;
  };
  let stretchStart = 0;
  const place = (onset: number, pitch: number | null, arpeggio: number[] = [0], arpeggioRate = 1) => {
    const previous = notes[notes.length - 1];
    // Consecutive notes of one pitch and arpeggio within one gate are one note; a new gate is a
    // new attack, which the tune must play again.
    if (previous && previous.onset >= stretchStart && previous.pitch !== null && pitch !== null && Math.abs(previous.pitch - pitch) * 100 <= 25 && previous.arpeggio.join() === arpeggio.join() && arpeggio.length > 1) return;
    notes.push({ voice, onset, pitch, arpeggio, arpeggioRate, gateFrames: gateLength(onset), row: 0, instrument: 0, bends: 0 });
  };
  const bend = () => {
    counters.bends++;
    const last = notes[notes.length - 1];
    if (last) last.bends++;
  };

  let frame = 0;
  while (frame < length) {
    if (!view.gate(frame)) {
      if (gateStartSet.has(frame)) place(frame, pitchAt(frame));
      frame++;
      continue;
    }
    // A played stretch: the gate on from `start` to `end`.
    const start = frame;
    stretchStart = start;
    let end = start;
    while (end < length && view.gate(end) && (end === start || !gateStartSet.has(end))) end++;
    // The player runs a note's chord on through its release, until the voice's next gate.
    let sounding = end;
    while (sounding < Math.min(length, end + RELEASE_CHORD_FRAMES) && !view.gate(sounding) && !gateStartSet.has(sounding)) sounding++;
    const changes: number[] = [];
    for (let f = start + 1; f < sounding; f++) if (view.frequency(f) !== view.frequency(f - 1) && pitchAt(f) !== null) changes.push(f);

    // The first evenly spaced run of three or more changes that reads as an arpeggio.
    let arpeggio: { from: number; to: number; offsets: number[]; rate: number; first: number | null } | null = null;
    if (sounding - start >= 4 && changes.length >= 3) {
      // Each start inside one even run is tried while it is among the run's first few; past
      // them a run that has not read as a chord will not (a long glide would otherwise be
      // re-read from every one of its changes).
      let runEnd = -1;
      let runFirst = -1;
      for (let i = 0; i + 2 < changes.length && changes[i] < end && arpeggio === null; i++) {
        const spacing = changes[i + 1] - changes[i];
        if (spacing < 1 || spacing > 4) continue;
        let k = i + 1;
        while (k + 1 < changes.length && Math.abs(changes[k + 1] - changes[k] - spacing) <= 1) k++;
        if (k - i + 1 < 3) continue;
        if (k !== runEnd) {
          runEnd = k;
          runFirst = i;
        } else if (i - runFirst >= MAX_RUN_STARTS) {
          i = k;
          continue;
        }
        let firstPitched = start;
        while (firstPitched < end && pitchAt(firstPitched) === null) firstPitched++;
        const runStart = Math.max(firstPitched, changes[i] - spacing);
        const steps: { pitch: number; length: number }[] = [];
        const boundaries = [...(runStart < changes[i] ? [runStart] : []), ...changes.slice(i, k + 1), Math.min(sounding, changes[k] + spacing)];
        for (let b = 0; b + 1 < boundaries.length; b++) {
          const pitch = pitchAt(boundaries[b]);
          if (pitch === null) break;
          steps.push({ pitch, length: boundaries[b + 1] - boundaries[b] });
        }
        if (steps.length < 3 || (pitchAt(runStart) ?? 0) === 0) continue;
        const found = readArpeggio(steps, k === changes.length - 1, sounding - changes[k], spacing);
        if (found === null) continue;
        const atStart = changes[i] - start <= 2 + spacing;
        arpeggio = { from: atStart ? start : runStart, to: Math.min(end, changes[k] + spacing), offsets: found.offsets, rate: found.rate, first: steps[0].pitch };
        counters.chords++;
        counters.chordChanges += k - i + 1;
      }
    }

    let current: number | null = null;
    // A player's note begins with a few frames of its own (the test bit, the old frequency, a
    // drum hit): until a pitch has held for two frames, the first one that does is the note's
    // own pitch rather than a new note.
    let settled = false;
    for (let f = start; f < end; f++) {
      if (arpeggio && f === arpeggio.from) {
        place(f, arpeggio.first, arpeggio.offsets, arpeggio.rate);
        current = arpeggio.first;
        f = arpeggio.to - 1;
        continue;
      }
      const pitch = pitchAt(f);
      const holds = pitch !== null && f + 1 < end && pitchAt(f + 1) !== null && Math.abs((pitchAt(f + 1) as number) - pitch) * 100 < 25;
      if (f === start) {
        place(f, pitch);
        current = pitch;
        settled = holds;
        continue;
      }
      if (!settled && f - start <= NOTE_START_FRAMES) {
        if (holds) {
          const note = notes[notes.length - 1];
          if (note.onset === start && note.arpeggio.length === 1) note.pitch = pitch;
          current = pitch;
          settled = true;
        }
        continue;
      }
      settled = true;
      if (pitch === null || current === null) {
        if (current === null && pitch !== null) current = pitch;
        continue;
      }
      if (Math.abs(pitch - current) * 100 >= 50) {
        const held = f + 1 < end && pitchAt(f + 1) !== null && Math.abs((pitchAt(f + 1) as number) - pitch) * 100 < 25;
        if (held) {
          place(f, pitch);
          current = pitch;
        } else {
          bend();
        }
      } else if (view.frequency(f) !== view.frequency(f - 1)) {
        bend();
      }
    }
    frame = end;
  }
  return notes;
}

/** Frames of the tune read on their own for the row length their notes keep. */
const STRETCH_FRAMES = 384;
/** Intervals a stretch needs before its row length counts. */
const MIN_STRETCH_INTERVALS = 8;
/** The share of a stretch's intervals that must be whole rows for its row length. */
const STRETCH_SHARE = 0.9;

interface RowLengthChange {
  /** Frames at which the notes leave the row length they kept before. */
  frames: number[];
}

/**
 * Where a player changes its row length as it plays (a tracker's tempo command): stretches
 * whose notes keep row lengths neither of which is a multiple of the other. Each stretch's
 * row length is the largest spacing up to 16 that nearly all of its intervals are multiples of.
 */
function rowLengthChanges(onsets: number[][], length: number): number[] {
  let previous = 0;
  let previousStart = 0;
  let previousPhase = 0;
  const changes: number[] = [];
  for (let start = 0; start < length; start += STRETCH_FRAMES) {
    const end = start + STRETCH_FRAMES;
    const intervals = onsets.flatMap((list) => list.slice(1).map((onset, i) => (list[i] >= start && onset < end ? onset - list[i] : 0)).filter((interval) => interval > 0));
    if (intervals.length < MIN_STRETCH_INTERVALS) continue;
    let spacing = 1;
    for (let candidate = 16; candidate >= 2 && spacing === 1; candidate--) {
      if (intervals.filter((interval) => interval % candidate === 0).length >= STRETCH_SHARE * intervals.length) spacing = candidate;
    }
    if (spacing === 1) continue;
    const phase = mostCommon(onsets.flat().filter((onset) => onset >= start && onset < end).map((onset) => onset % spacing), 0);
    if (previous > 0 && previous % spacing !== 0 && spacing % previous !== 0) {
      // The change itself can lie inside the previous stretch: the first onset from there on
      // that leaves the grid the previous stretch kept.
      const first = onsets.flat().filter((onset) => onset >= previousStart && onset < end && (onset - previousPhase) % previous !== 0);
      changes.push(first.length > 0 ? Math.min(...first) : start);
    }
    previous = spacing;
    previousStart = start;
    previousPhase = phase;
  }
  return changes;
}

/**
 * The one row length that holds every stretch of a tune whose row length changes: each note
 * goes on the row nearest its time, and the length that moves the notes least wins, a note
 * lost to a row another note of its voice holds counting as a whole row moved. The rows are
 * laid from the tune's opening stretch, so they start where its first notes fall.
 */
function rowLengthForChanges(onsets: number[][], least: number, firstChange: number): { spacing: number; phase: number; moved: number } {
  const opening = onsets.flat().filter((onset) => onset < firstChange);
  let best = { spacing: least, phase: 0, moved: Infinity };
  for (let spacing = 16; spacing >= least; spacing--) {
    const phase = mostCommon(opening.map((onset) => onset % spacing), 0);
    let moved = 0;
    for (const list of onsets) {
      let lastRow = -1;
      for (const onset of list) {
        const row = Math.max(0, Math.round((onset - phase) / spacing));
        moved += row === lastRow ? spacing : Math.abs(onset - phase - row * spacing);
        lastRow = row;
      }
    }
    if (moved < best.moved) best = { spacing, phase, moved };
  }
  return best;
}

/** Frames per row, its phase and the tempo spacing, from the onsets' intervals. */
function rowGrid(onsets: number[][], length: number): { spacing: number; phase: number; tempoSpacing: number; raised: boolean; change: RowLengthChange | null } {
  const intervals = onsets.flatMap((list) => list.slice(1).map((onset, i) => onset - list[i])).filter((interval) => interval > 0);
  const all = onsets.flat();
  const share = (spacing: number) => (intervals.length === 0 ? 1 : intervals.filter((interval) => interval % spacing === 0).length / intervals.length);
  const phaseShare = (spacing: number) => {
    const residues = all.map((onset) => onset % spacing);
    const phase = mostCommon(residues, 0);
    return { phase, share: all.length === 0 ? 1 : residues.filter((residue) => residue === phase).length / all.length };
  };
  let spacing = 1;
  let phase = 0;
  for (let candidate = 16; candidate >= 2; candidate--) {
    const residue = phaseShare(candidate);
    if (intervals.length > 0 && share(candidate) >= 0.95 && residue.share >= 0.95) {
      spacing = candidate;
      phase = residue.phase;
      break;
    }
  }
  const kept = intervals
    .map((interval) => interval / Math.max(1, Math.round(interval / spacing)))
    .filter((value) => Math.abs(value - spacing) <= Math.max(0.5, 0.34 * spacing));
  let tempoSpacing = kept.length > 0 ? median(kept) : spacing;
  const needed = Math.ceil(length / MAX_ROWS);
  let raised = false;
  if (needed > spacing) {
    let best = needed;
    for (let candidate = needed + 1; candidate <= 16; candidate++) if (share(candidate) > share(best) + 0.02) best = candidate;
    spacing = best;
    phase = phaseShare(best).phase;
    tempoSpacing = spacing;
    raised = true;
  }
  const changes = rowLengthChanges(onsets, length);
  if (changes.length > 0) {
    const held = rowLengthForChanges(onsets, Math.max(1, needed), changes[0]);
    return { spacing: held.spacing, phase: held.phase, tempoSpacing: held.spacing, raised: false, change: held.moved > 0 ? { frames: changes } : null };
  }
  return { spacing, phase, tempoSpacing, raised, change: null };
}

/** Turns a capture into a tune. Throws when the capture holds nothing to transcribe. */
export function transcribeCapture(capture: RegisterCapture, file: SidFile): SidTranscription {
  const frames = capture.frames;
  if (frames.length === 0) throw new Error('This tune produced no SID output to transcribe.');
  const length = capture.loop ? Math.min(frames.length, capture.loop.start + capture.loop.length) : frames.length;
  const headerClock: SidClock = file.clock === 'NTSC' ? 'ntsc' : 'pal';
  const warnings: string[] = [];
  const counters: Counters = { chords: 0, chordChanges: 0, bends: 0 };
  const views = [0, 1, 2].map((voice) => new VoiceView(frames, voice * 7));

  // The clock: notes sit closer to the semitones of the right frequency table.
  const onsetFrequencies: number[] = [];
  views.forEach((view, voice) => {
    const starts = capture.gateStarts[voice].filter((frame) => frame < length);
    for (const frame of starts) if (view.frequency(frame) >= MIN_PITCH) onsetFrequencies.push(view.frequency(frame));
  });
  const distance = (clock: SidClock) => median(onsetFrequencies.map((frequency) => Math.abs(centsFromSemitone(pitchOf(frequency, clock)))));
  const palDistance = distance('pal');
  const ntscDistance = distance('ntsc');
  const clock: SidClock = onsetFrequencies.length === 0 ? headerClock : ntscDistance <= palDistance ? 'ntsc' : 'pal';
  if (clock !== headerClock && onsetFrequencies.length > 0) {
    const names = { pal: 'PAL', ntsc: 'NTSC' };
    warnings.push(
      `The header says ${names[headerClock]}, but the tune's frequency table is ${names[clock]}: its notes sit ${Math.round(distance(headerClock))} cents away from every semitone the other way. The import uses ${names[clock]}.`,
    );
  }

  const voiceNotes = views.map((view, voice) => detectNotes(view, voice, length, capture.gateStarts[voice], clock, counters));
  // The row grid comes from the gate-on times where the player restarts its notes; pitch
  // changes under a held gate (legato, slides caught as notes) fall between rows often enough
  // to blur it.
  const gateOnsets = voiceNotes.map((notes, voice) => {
    const starts = new Set(capture.gateStarts[voice]);
    return notes.filter((note) => starts.has(note.onset) || (note.onset > 0 && !views[voice].gate(note.onset - 1))).map((note) => note.onset);
  });
  const gridOnsets = gateOnsets.flat().length >= 8 ? gateOnsets : voiceNotes.map((notes) => notes.map((note) => note.onset));
  const grid = rowGrid(gridOnsets, length);
  const { spacing, phase } = grid;

  // Tempo: rows a second from the frame rate and the spacing.
  const headerVideo = VIDEO_RATE[headerClock];
  const rate = !capture.ciaTimed && Math.abs(capture.captureRate - headerVideo) <= 0.5 ? VIDEO_RATE[clock] : capture.captureRate;
  const ideal = (2.5 * rate * spacing) / grid.tempoSpacing;
  // Stored bpm is a whole number (the tune reader rounds it), so round here to keep a reopen identical.
  const bpm = Math.round(Math.min(300, Math.max(30, ideal)));
  const speed = Math.min(16, Math.max(1, Math.round((spacing * bpm) / ideal)));
  if (Math.abs(speed / spacing - bpm / ideal) > 0.05) {
    warnings.push(
      `The tune is played ${Math.round(rate)} times a second, which is outside the tempo the Workshop can hold; the import runs at ${Math.round(bpm / 2.5)} a second instead, so it plays slightly ${bpm > ideal ? 'slow' : 'fast'}.`,
    );
  }
  if (grid.change) {
    const times = grid.change.frames.map((frame) => `${(frame / capture.captureRate).toFixed(1)}s`);
    const list = times.length === 1 ? times[0] : `${times.slice(0, -1).join(', ')} and ${times[times.length - 1]}`;
    warnings.push(
      `The tune changes its row length as it plays (${list} in); the Workshop plays every row for the same time, so the import uses ${spacing} frames a row throughout and puts each note on the row nearest its time, up to ${Math.floor(spacing / 2)} frames from where it played.`,
    );
  }
  if (grid.raised) {
    warnings.push(
      `This player moves notes faster than the Workshop's 2048 rows can hold at their own spacing, so the import uses ${spacing} frames per row and notes closer together than that share a row.`,
    );
  }

  // Rows, and one note per row and voice (the longer gate wins).
  // A looping tune repeats after exactly its captured length, so its rows cover that length
  // and no more: a rounded-up or padded tail would play as a gap on every loop.
  const rowCount = Math.min(MAX_ROWS, Math.max(1, capture.loop ? Math.round(length / spacing) : Math.ceil(length / spacing)));
  let shared = 0;
  const placed: Note[][] = voiceNotes.map((notes) => {
    const byRow = new Map<number, Note>();
    for (const note of notes) {
      note.row = Math.round((note.onset - phase) / spacing);
      if (note.row < 0) note.row = 0;
      if (note.row >= rowCount) continue;
      const other = byRow.get(note.row);
      if (other) {
        shared++;
        if (note.gateFrames > other.gateFrames) byRow.set(note.row, note);
      } else {
        byRow.set(note.row, note);
      }
    }
    return [...byRow.values()].sort((a, b) => a.row - b.row);
  });

  // Pitches of notes that started without one: the last steady frequency inside their row.
  placed.forEach((notes, voice) => {
    for (const note of notes) {
      if (note.pitch !== null) continue;
      const until = Math.min(length, note.onset + spacing + 2);
      const runs: { start: number; frequency: number; length: number }[] = [];
      for (let f = note.onset; f < until && views[voice].gate(f); f++) {
        const frequency = views[voice].frequency(f);
        const last = runs[runs.length - 1];
        if (last && last.frequency === frequency) last.length++;
        else runs.push({ start: f, frequency, length: 1 });
      }
      const pitched = runs.filter((run) => run.frequency >= MIN_PITCH);
      const insideRow = (run: { start: number }) => run.start < note.onset + spacing;
      const chosen =
        [...pitched].reverse().find((run) => run.length >= 2 && insideRow(run)) ??
        [...pitched].reverse().find((run) => run.length >= 2) ??
        [...pitched].reverse().find(insideRow) ??
        pitched[pitched.length - 1];
      if (chosen) {
        const lowest = Math.min(...pitched.map((run) => run.frequency));
        let frequency = chosen.frequency;
        if (frequency >= 4 * lowest) {
          const below = [...pitched].reverse().find((run) => run.frequency < frequency / 2);
          if (below) frequency = below.frequency;
        }
        note.pitch = pitchOf(frequency, clock);
      }
    }
  });

  // Tuning: a consistent offset from equal temperament is kept as the tune's own.
  const allNotes = placed.flat().filter((note) => note.pitch !== null);
  const offsets = allNotes.map((note) => centsFromSemitone(note.pitch as number)).sort((a, b) => a - b);
  let tuning = 0;
  let tuningWarning: string | null = null;
  if (offsets.length >= 4) {
    const q25 = offsets[Math.floor(offsets.length * 0.25)];
    const q75 = offsets[Math.floor(offsets.length * 0.75)];
    if (q75 - q25 <= 25) {
      const own = median(offsets);
      if (Math.abs(own) >= 10) {
        tuning = Math.round(own);
        tuningWarning = `The tune's own pitch table sits about ${Math.abs(tuning)} cents ${tuning > 0 ? 'sharp' : 'flat'} of equal temperament, and every note agrees on it. The notes are rounded to semitones, and the tuning is kept as the tune's own (Detune ${tuning} cents) so it plays where the tune did.`;
      }
    } else {
      tuningWarning = `This tune's tuning is its own: its notes sit between ${Math.round(q25)} and ${Math.round(q75)} cents from the nearest semitone, which is how it was written. Each note was rounded to its nearest semitone.`;
    }
  }
  let offPitch = 0;
  let worst = 0;
  for (const note of allNotes) {
    const away = Math.abs(centsFromSemitone(note.pitch as number, tuning));
    if (away > 45) {
      offPitch++;
      worst = Math.max(worst, away);
    }
  }

  // Filter and volume.
  const range = frames.slice(0, length);
  const gated = range.filter((registers) => registers[4] & 1 || registers[11] & 1 || registers[18] & 1);
  const masterVolume = mostCommon((gated.length > 0 ? gated : range).map((registers) => registers[24] & 15), 15);
  const routed = range.filter((registers) => (registers[23] & 7) !== 0);
  let mode = mostCommon(routed.map((registers) => filterModeOf(registers[24])), 'off' as FilterMode);
  if (mode === 'off') mode = mostCommon(range.map((registers) => filterModeOf(registers[24])).filter((m) => m !== 'off'), 'off' as FilterMode);
  const inMode = range.filter((registers) => filterModeOf(registers[24]) === mode);
  const filterFrames = inMode.length > 0 ? inMode : routed.length > 0 ? routed : range;
  const cutoffOf = (registers: Uint8Array) => registers[22] * 8 + (registers[21] & 7);
  const filter = {
    mode,
    cutoff: Math.min(2047, Math.round(median(filterFrames.map(cutoffOf)))),
    resonance: Math.round(median(filterFrames.map((registers) => registers[23] >> 4))),
  };
  const modeCounts = new Map<FilterMode, number>();
  for (const registers of range) modeCounts.set(filterModeOf(registers[24]), (modeCounts.get(filterModeOf(registers[24])) ?? 0) + 1);
  const otherModes = [...modeCounts].filter(([other, count]) => other !== mode && other !== 'off' && count >= Math.max(4, 0.05 * range.length)).map(([other]) => other);

  // Patches keyed by how they sound.
  const instrumentKeys = new Map<string, SidInstrument & { uses: number; silentStart: boolean }>();
  const waveChanges: number[] = [];
  const pulseChanges: number[] = [];
  placed.forEach((notes, voice) => {
    const view = views[voice];
    for (const note of notes) {
      const gateEnd = note.onset + Math.max(1, note.gateFrames);
      let control = view.control(note.onset);
      let silentStart = false;
      if ((control & 0xf0) === 0) {
        for (let f = note.onset; f < Math.min(length, gateEnd); f++) {
          if ((view.control(f) & 0xf0) !== 0) {
            control = view.control(f);
            silentStart = true;
            break;
          }
        }
      }
      const waveform = waveformOf(control) ?? 'pulse';
      const waveTable: WaveStep[] = silentStart ? [{ tick: 0, waveform: 'silent' }] : [];
      let lastWave = silentStart ? 'silent' : waveform;
      for (let f = note.onset + 1; f < Math.min(length, gateEnd) && f - note.onset <= 255; f++) {
        const current = waveformOf(view.control(f));
        if (current !== null && current !== lastWave) {
          waveTable.push({ tick: f - note.onset, waveform: current });
          lastWave = current;
        }
      }
      // The width sounds on through the release, until the voice's next note.
      const soundEnd = Math.min(length, note.onset + LONG_GATE, notes.find((other) => other.onset > note.onset)?.onset ?? length);
      const widths: number[] = [];
      for (let f = note.onset; f < Math.max(soundEnd, Math.min(length, gateEnd)); f++) widths.push(view.pulseWidth(f));
      const width = Math.min(4094, Math.max(1, Math.round(median(widths))));
      const swing = Math.max(...widths) - Math.min(...widths);
      if (swing > 0) pulseChanges.push(swing);
      const sweep = ownSweep(widths, capture.captureRate);
      const vibrato = note.arpeggio.length > 1 ? null : fitVibrato(noteCents(view, note, notes, length, clock), capture.captureRate);
      // A fitted vibrato carries the note's pitch motion, so it is no longer a change left out.
      if (vibrato) counters.bends -= note.bends;
      const held = note.gateFrames >= LONG_GATE || note.gateFrames > spacing;
      const ad = view.ad(note.onset);
      const sr = view.sr(note.onset);
      const filtered = (frames[note.onset][23] & (1 << voice)) !== 0 && mode !== 'off';
      const key = [waveform, ad, sr, filtered, note.arpeggio.join(' '), note.arpeggioRate, held, Math.round(width / 1024), vibrato ? `${vibrato.depth}/${vibrato.speed}/${vibrato.delay}/${vibrato.phase}` : '-', waveTable.map((step) => `${step.tick}:${step.waveform}`).join(',')].join('|');
      let instrument = instrumentKeys.get(key);
      if (!instrument) {
        const base = defaultInstrument(instrumentKeys.size);
        instrument = {
          ...base,
          waveform,
          attack: ad >> 4,
          decay: ad & 15,
          sustain: sr >> 4,
          release: sr & 15,
          gateTicks: held ? 32 : Math.min(32, Math.max(1, note.gateFrames)),
          arpeggio: note.arpeggio,
          arpeggioRate: note.arpeggioRate,
          pulseWidth: width,
          vibratoDepth: vibrato?.depth ?? 0,
          vibratoSpeed: vibrato?.speed ?? base.vibratoSpeed,
          vibratoDelay: vibrato?.delay ?? base.vibratoDelay,
          vibratoPhase: vibrato?.phase ?? 0,
          pulseModDepth: sweep?.depth ?? 0,
          pulseModSpeed: sweep?.speed ?? base.pulseModSpeed,
          ringMod: (control & 4) !== 0,
          sync: (control & 2) !== 0,
          filter: filtered,
          waveTable,
          uses: 0,
          silentStart,
        };
        instrumentKeys.set(key, instrument);
      } else if (instrument.waveTable.length !== waveTable.length) {
        waveChanges.push(1);
      }
      instrument.uses++;
      note.instrument = instrument.id;
    }
  });

  // More than 32 patches: the closest pairs merge, the less used giving way.
  let patches = [...instrumentKeys.values()];
  const patchCount = patches.length;
  let mergedNotes = 0;
  const replaced = new Map<number, number>();
  const distanceOf = (a: SidInstrument & { silentStart: boolean }, b: SidInstrument & { silentStart: boolean }): number => {
    const family = (waveform: string) => waveform.split('+')[0];
    let d = 0;
    if (a.arpeggio.join() !== b.arpeggio.join()) d += 900;
    if (a.waveform !== b.waveform) d += 250 + (family(a.waveform) !== family(b.waveform) ? 650 : 0);
    if ((a.gateTicks === 32) !== (b.gateTicks === 32)) d += 600;
    if (a.silentStart !== b.silentStart) d += 600;
    if (a.gateTicks !== b.gateTicks) d += 320 + Math.abs(a.gateTicks - b.gateTicks);
    d += Math.abs(a.attack - b.attack) + Math.abs(a.decay - b.decay) + Math.abs(a.sustain - b.sustain) + Math.abs(a.release - b.release);
    if (a.waveTable.length !== b.waveTable.length) d += 240 + 120 * Math.abs(a.waveTable.length - b.waveTable.length);
    if ((a.vibratoDepth > 0) !== (b.vibratoDepth > 0)) d += 300;
    return d + Math.abs(a.pulseWidth - b.pulseWidth) / 64;
  };
  // A silent-start patch gives way to a sounding one, else the less used one gives way.
  const keepSecond = (a: (typeof patches)[number], b: (typeof patches)[number]) => (a.silentStart && !b.silentStart) || (a.silentStart === b.silentStart && a.uses < b.uses);
  // Patches alike in everything the distance weighs heavily merge before any others.
  const coarseKey = (patch: (typeof patches)[number]) =>
    [patch.arpeggio.join(), patch.waveform, patch.gateTicks, patch.silentStart, patch.waveTable.length, patch.vibratoDepth > 0, patch.attack, patch.decay, patch.sustain, patch.release].join('|');
  if (patches.length > MAX_INSTRUMENTS) {
    const merged = mergeClosest(patches, MAX_INSTRUMENTS, distanceOf, keepSecond, coarseKey);
    patches = merged.survivors;
    mergedNotes = merged.mergedUses;
    for (const [loser, survivor] of merged.replaced) replaced.set(loser, survivor);
  }
  // A player's global pulse sweep moves every voice alike: the patches inside it share it.
  const tuneSweep = wholeTuneSweep(range, capture.captureRate);
  if (tuneSweep) {
    for (const patch of patches) {
      if (!patch.waveform.includes('pulse') || patch.pulseWidth < tuneSweep.low || patch.pulseWidth > tuneSweep.high) continue;
      patch.pulseWidth = tuneSweep.centre;
      patch.pulseModDepth = tuneSweep.depth;
      patch.pulseModSpeed = tuneSweep.speed;
    }
  }
  const finalId = (id: number): number => {
    let current = id;
    while (replaced.has(current)) current = replaced.get(current)!;
    return current;
  };
  const renumber = new Map(patches.map((patch, index) => [patch.id, index + 1]));
  const instruments: SidInstrument[] = patches.map((patch, index) => {
    const { uses: _uses, silentStart: _silent, ...instrument } = patch;
    const id = index + 1;
    return { ...instrument, id, name: `${capitalised(instrument.waveform.split('+')[0])} ${id}` };
  });

  // Cells: notes, OFF after long notes, filter sweeps on voice 1.
  const rows: SidRow[] = Array.from({ length: rowCount }, emptyRow);
  placed.forEach((notes, voice) => {
    for (const note of notes) {
      if (note.pitch === null) continue;
      const midi = Math.round(note.pitch - tuning / 100);
      rows[note.row][voice] = { note: noteName(Math.min(131, Math.max(12, midi))), instrument: renumber.get(finalId(note.instrument)) ?? 1, effect: '' };
    }
    notes.forEach((note, index) => {
      if (note.pitch === null || note.gateFrames <= spacing || note.gateFrames >= LONG_GATE) return;
      const lastGated = note.onset + note.gateFrames - 1;
      const offRow = Math.max(note.row + 1, Math.round((lastGated - phase) / spacing) + 1);
      // A gate that closes just before the next note (a hard restart) must not cut that note.
      const nextRow = notes.slice(index + 1).find((other) => other.pitch !== null)?.row ?? rowCount;
      if (offRow < Math.min(rowCount, nextRow) && rows[offRow][voice].note === null) rows[offRow][voice] = { note: 'OFF', instrument: rows[offRow][voice].instrument, effect: '' };
    });
  });
  let lastCutoff: number | null = null;
  for (let row = 0; row < rowCount; row++) {
    const frame = Math.min(length - 1, phase + row * spacing);
    const cutoff = cutoffOf(frames[frame]);
    if (lastCutoff !== null && Math.abs(cutoff - lastCutoff) >= 8 && rows[row][0].effect === '') {
      rows[row][0].effect = 'F' + Math.min(255, Math.round(cutoff / 8)).toString(16).toUpperCase().padStart(2, '0');
    }
    lastCutoff = cutoff;
  }

  // Patterns of 32 rows, identical ones stored once.
  let used = rowCount;
  if (!capture.loop) while (used > 1 && rows[used - 1].every((cell) => cell.note === null && cell.effect === '')) used--;
  const patterns: SidPattern[] = [];
  const order: number[] = [];
  const seen = new Map<string, number>();
  for (let start = 0; start < used; start += PATTERN_ROWS) {
    const slice = rows.slice(start, Math.min(used, start + PATTERN_ROWS));
    if (!capture.loop) while (slice.length < PATTERN_ROWS) slice.push(emptyRow());
    const key = JSON.stringify(slice);
    let id = seen.get(key);
    if (id === undefined) {
      id = patterns.length;
      seen.set(key, id);
      patterns.push({ id, name: `Pattern ${String(id).padStart(2, '0')}`, rows: slice });
    }
    order.push(id);
  }
  const hasNotes = allNotes.length > 0;
  const tune: SidTune = {
    ...createDefaultTune(),
    name: file.name || 'Imported SID',
    author: file.author,
    model: file.model === '8580' ? '8580' : '6581',
    clock,
    bpm,
    speed,
    masterVolume,
    filter,
    instruments: hasNotes && instruments.length > 0 ? instruments : [{ ...defaultInstrument(0), name: 'Instrument 1' }],
    patterns: hasNotes ? patterns : [{ id: 0, name: 'Pattern 00', rows: Array.from({ length: PATTERN_ROWS }, emptyRow) }],
    order: hasNotes ? order : [0],
    loop: capture.loop !== null,
    voiceEnabled: [0, 1, 2].map((voice) => placed[voice].some((note) => note.pitch !== null)) as [boolean, boolean, boolean],
    patternEnabled: hasNotes ? patterns.map((pattern) => pattern.id) : [0],
  };
  if (tuning !== 0) tune.tuningCents = Math.max(-100, Math.min(100, tuning));

  // The capture itself, for the exact player, at the rate its frames were taken.
  const encoded = encodeRegisterFrames(range, { encoding: 'mask' });
  if (encoded.bytes.length <= MAX_STREAM_BYTES) {
    tune.stream = {
      data: streamToHex(encoded.bytes),
      frames: range.length,
      rateHz: Math.min(1000, Math.max(1, capture.captureRate)),
      startFrame: 0,
      encoding: 'mask',
      ...(capture.loop ? { loopStart: capture.loop.start, loopFrames: capture.loop.length } : {}),
    };
  }

  // Warnings after the capture's own, in order.
  const seconds = (frame: number) => (frame / capture.captureRate).toFixed(1);
  if (capture.loop) {
    warnings.push(
      capture.loop.start / capture.captureRate >= 0.5
        ? `The tune ${seconds(capture.loop.start)}s in comes round to a ${seconds(capture.loop.length)}s section; the import is one play-through, introduction included.`
        : `The tune loops every ${seconds(capture.loop.length)} seconds; the import contains one loop.`,
    );
  } else {
    warnings.push('No clean loop was found, so the import is a fixed slice of the tune rather than a repeating arrangement.');
  }
  if (mode === 'off' && routed.length > 0) {
    warnings.push(
      'The tune routes a voice into the filter without selecting a filter mode, which the chip plays as silence - the filter outputs nothing and a routed voice is not mixed anywhere else. The import leaves those voices unfiltered, so they sound.',
    );
  }
  const modeName = (m: FilterMode) => m.split('+').map(capitalised).join(' + ');
  if (otherModes.length > 0) {
    warnings.push(
      `The tune changes its filter mode as it plays (it also uses ${otherModes.map(modeName).join(', ')}); the import keeps ${modeName(mode)} for the whole tune, which is the mode it holds while a voice is filtered.`,
    );
  }
  if (shared > 0) warnings.push(`${shared} note${plural(shared)} shared a row with another on the same voice and could not be kept; the earlier one is the one written down.`);
  if (tuningWarning) warnings.push(tuningWarning);
  if (offPitch > 0) warnings.push(`${offPitch} note${plural(offPitch)} were more than a quarter-tone from the nearest note and were rounded to it (worst ${Math.round(worst)} cents).`);
  if (counters.chords > 0) {
    warnings.push(
      `${counters.chords} note${plural(counters.chords)} cycle through a chord faster than the ear separates it (${counters.chordChanges} pitch changes); each is one note whose patch arpeggiates, which is how the SID plays a chord on one voice.`,
    );
  }
  if (counters.bends > 0) warnings.push(`${counters.bends} pitch change${plural(counters.bends)} inside a held note (a slide or a bend) are not represented.`);
  const pulseCount = pulseChanges.length;
  if (pulseCount > 0) {
    warnings.push(
      `${pulseCount} pulse-width change${plural(pulseCount)} inside a held note: the patch keeps the middle of the range it swept and a pulse-motion depth, which is an approximation rather than the sweep itself.`,
    );
  }
  if (waveChanges.length > 0) {
    warnings.push(`${waveChanges.length} note${plural(waveChanges.length)} changed waveform differently from the first note on the same patch; the first one's wave program was kept.`);
  }
  if (patchCount > MAX_INSTRUMENTS) {
    const total = allNotes.length || 1;
    warnings.push(
      `The tune used ${patchCount} patches and the Workshop holds 32; the most alike were merged until 32 were left, and ${mergedNotes} note${plural(mergedNotes)} (${Math.round((mergedNotes / total) * 100)}% of the tune) lost their own patch to one that is close.`,
    );
  }
  if (capture.reachedFrameLimit && capture.loop === null) warnings.push(`The tune is longer than the ${seconds(frames.length)}s that could be captured; the import stops there.`);
  if (encoded.bytes.length > MAX_STREAM_BYTES) {
    warnings.push(
      `The tune's own register writes are about ${Math.round(encoded.bytes.length / 1024)} KB of table, past the 16 KB the project will carry, so only the transcription was kept - there is no exact replay to export from this one.`,
    );
  }
  return { tune, warnings: [...capture.warnings, ...warnings], seconds: range.length / capture.captureRate };
}
