// The order in which a ProTracker player plays a module's rows: speed and tempo set per row
// (Fxx), pattern breaks to a row (Dxx), position jumps (Bxx), pattern loops (E6x) and pattern
// delays (EEx), followed until a position would play again with the same loop state (the
// song's own loop) or the order ends. Pure: module in, played rows and their lengths out.
import type { ModuleCell, ProTrackerModule } from './module-file';

export interface PlayedRow {
  /** Index into the module's order. */
  position: number;
  pattern: number;
  row: number;
  /** Player ticks the row lasts: speed × (1 + pattern delay). */
  ticks: number;
  /** BPM while the row plays: a tick lasts 2.5 / bpm seconds. */
  bpm: number;
}

export interface ModulePlayback {
  rows: PlayedRow[];
  /** Where the song would go on after its last row (position and row), or null when the order simply ends. */
  loopsTo: { position: number; row: number } | null;
  /** Rows cut when the played song passed the row limit. */
  cut: boolean;
  /** How often each flow command changed the course, by name. */
  breaks: number;
  jumps: number;
  loops: number;
  delays: number;
  /** Distinct speed and tempo settings that played, beyond the first. */
  speedChanges: number;
  /** Whether any Fxx above 0 was met. */
  speedCommand: boolean;
}

const SPEED = 0xf;
const BREAK = 0xd;
const JUMP = 0xb;
const EXTENDED = 0xe;
const LOOP = 0x6;
const DELAY = 0xe;
const DEFAULT_SPEED = 6;
const DEFAULT_BPM = 125;
const ROWS = 64;

/** A pattern break's row: its parameter is written as two decimal digits. */
function breakTarget(parameter: number): number {
  const row = (parameter >> 4) * 10 + (parameter & 0x0f);
  return row < ROWS ? row : 0;
}

/** Seconds a played row lasts. */
export function playedRowSeconds(row: PlayedRow): number {
  return (row.ticks * 2.5) / row.bpm;
}

/** Follows the module as a player does, up to `maxRows` played rows. */
export function followModule(module: ProTrackerModule, maxRows: number): ModulePlayback {
  const playback: ModulePlayback = { rows: [], loopsTo: null, cut: false, breaks: 0, jumps: 0, loops: 0, delays: 0, speedChanges: 0, speedCommand: false };
  const channels = module.patterns[0]?.[0].length ?? 0;
  const loopStart = new Array<number>(channels).fill(0);
  const loopCount = new Array<number>(channels).fill(0);
  const seen = new Set<string>();
  let speed = DEFAULT_SPEED;
  let bpm = DEFAULT_BPM;
  let lastSetting = `${speed}/${bpm}`;
  let position = 0;
  let row = 0;
  while (position < module.order.length) {
    // A position met again with the loops in the same state plays on as before: the song loops here.
    const key = `${position}:${row}:${loopCount.join(',')}`;
    if (seen.has(key)) {
      playback.loopsTo = { position, row };
      break;
    }
    if (playback.rows.length >= maxRows) {
      playback.cut = true;
      break;
    }
    seen.add(key);
    const pattern = module.order[position];
    const cells: ModuleCell[] = module.patterns[pattern][row];
    let breakRow: number | null = null;
    let jumpTo: number | null = null;
    let loopTo: number | null = null;
    let delay = 0;
    cells.forEach((cell, channel) => {
      const { effect, parameter } = cell;
      if (effect === SPEED && parameter > 0) {
        playback.speedCommand = true;
        if (parameter < 32) speed = parameter;
        else bpm = parameter;
      } else if (effect === BREAK) {
        breakRow = breakTarget(parameter);
      } else if (effect === JUMP) {
        jumpTo = parameter;
      } else if (effect === EXTENDED && parameter >> 4 === LOOP) {
        const count = parameter & 0x0f;
        if (count === 0) loopStart[channel] = row;
        else if (loopCount[channel] === 0) {
          loopCount[channel] = count;
          loopTo = loopStart[channel];
        } else if (--loopCount[channel] > 0) {
          loopTo = loopStart[channel];
        }
      } else if (effect === EXTENDED && parameter >> 4 === DELAY && (parameter & 0x0f) > 0 && delay === 0) {
        // The first delay on a row counts, as in ProTracker.
        delay = parameter & 0x0f;
      }
    });
    // What the first row sets is the song's starting speed, not a change.
    const setting = `${speed}/${bpm}`;
    if (setting !== lastSetting && playback.rows.length > 0) playback.speedChanges++;
    lastSetting = setting;
    if (delay > 0) playback.delays++;
    playback.rows.push({ position, pattern, row, ticks: speed * (1 + delay), bpm });

    if (loopTo !== null) {
      playback.loops++;
      row = loopTo;
    } else if (jumpTo !== null || breakRow !== null) {
      if (jumpTo !== null) playback.jumps++;
      if (breakRow !== null) playback.breaks++;
      const next: number = jumpTo ?? position + 1;
      // A jump past the order's end starts the song again, as the players do.
      position = next < module.order.length ? next : module.order.length;
      row = breakRow ?? 0;
      loopStart.fill(0);
    } else if (row + 1 >= ROWS) {
      position++;
      row = 0;
      loopStart.fill(0);
    } else {
      row++;
    }
  }
  return playback;
}
