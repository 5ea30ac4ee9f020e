// FamiTracker's text export read into a FamiTracker song description: keywords per line,
// the first track only, notes with sharps and flats, the noise column's pitches as C-5.
import { stripControlCharacters } from '../../common/generated-text';
import { FAMI_RELEASE, famiNoteToMidi, noteNameOf, patternKey, sequenceKey, type FamiCell, type FamiInstrument, type FamiSong } from './famitracker-song';

const NOISE_CHANNEL = 3;
const NOT_READABLE = "This does not contain a readable FamiTracker text export. Use FamiTracker's Export Text command.";
const EXPANSION_DATA = 'DPCM or expansion-chip data was not imported into the portable four-lane model.';
const LATER_TRACK = 'Only the first FamiTracker track was imported.';
const MAX_FRAMES = 256;
const TOO_MANY_FRAMES = `Only the first ${MAX_FRAMES} FamiTracker frames were imported.`;
const OTHER_INSTRUMENT_KINDS = ['INSTVRC6', 'INSTVRC7', 'INSTFDS', 'INSTN163', 'INSTS5B'];

/** White space as /\s/ sees it, without a regular expression per character of a long file. */
function isSpace(character: string): boolean {
  const code = character.charCodeAt(0);
  return code === 32 || (code >= 9 && code <= 13) || (code > 127 && /\s/.test(character));
}

/** Splits a line into words; a double-quoted word stays whole, "" inside it standing for ". */
export function famiWords(line: string): string[] {
  const words: string[] = [];
  let at = 0;
  while (at < line.length) {
    while (at < line.length && isSpace(line[at])) at++;
    if (at >= line.length) break;
    if (line[at] === '"') {
      let word = '';
      at++;
      while (at < line.length) {
        if (line[at] === '"') {
          if (line[at + 1] === '"') {
            word += '"';
            at += 2;
            continue;
          }
          at++;
          break;
        }
        word += line[at++];
      }
      words.push(word);
    } else {
      let word = '';
      while (at < line.length && !isSpace(line[at])) word += line[at++];
      words.push(word);
    }
  }
  return words;
}

function hex(word: string | undefined): number {
  const value = parseInt(word ?? '', 16);
  return Number.isFinite(value) ? value : 0;
}

function decimal(word: string | undefined): number {
  const value = parseInt(word ?? '', 10);
  return Number.isFinite(value) ? value : 0;
}

function cleanText(text: string): string {
  return stripControlCharacters(text).trim();
}

/** One channel column of a ROW line: note, instrument, volume, effects. */
function readCell(column: string, channel: number): FamiCell {
  const [note = '', instrument = '', volume = '', ...effects] = column.trim().split(/\s+/);
  let name: string | null = null;
  if (note === '---') name = 'OFF';
  else if (note === '===') name = FAMI_RELEASE;
  else if (channel === NOISE_CHANNEL && /^[0-9A-Fa-f][-#]/.test(note)) name = 'C-5';
  else if (note !== '' && note !== '...' && note !== '===') {
    const midi = famiNoteToMidi(note);
    name = midi === null ? null : noteNameOf(midi);
  }
  const empty = (word: string) => word === '' || /^\.+$/.test(word);
  return {
    note: name,
    instrument: empty(instrument) ? null : hex(instrument),
    volume: empty(volume) ? null : hex(volume),
    effects: effects.filter((effect) => !empty(effect)),
  };
}

export function parseFamiTrackerText(text: string): FamiSong {
  const song: FamiSong = {
    title: '',
    author: '',
    trackName: '',
    tempo: null,
    speed: null,
    rowsPerPattern: 64,
    channelCount: 0,
    expansion: 0,
    instruments: [],
    sequences: new Map(),
    sequenceSettings: new Map(),
    frames: [],
    patterns: new Map(),
    warnings: [],
  };
  const warn = (warning: string) => {
    if (!song.warnings.includes(warning)) song.warnings.push(warning);
  };
  let tracks = 0;
  let pattern: number | null = null;
  let sawPattern = false;
  // The current pattern's rows per channel, and cells read before by their column text (most
  // columns of a song repeat, the empty one above all).
  let patternRows: Map<number, FamiCell>[] = [];
  const knownCells = new Map<string, FamiCell>();
  const frames = new Map<number, number[]>();
  for (const rawLine of text.split(/\r?\n/)) {
    const line = rawLine.trim();
    if (line === '' || line.startsWith('#')) continue;
    // ROW lines are most of a file and need no quoted words.
    // Keywords are not case-sensitive.
    const isRow = /^row$/i.test(line.slice(0, 3)) && isSpace(line[3] ?? 'x');
    const words = isRow ? ['ROW'] : famiWords(line);
    const keyword = words[0].toUpperCase();
    const rest = line.slice(keyword.length).trim();
    // Past the first track, only the warning matters.
    const inFirstTrack = tracks === 1;
    switch (keyword) {
      case 'TITLE':
        song.title = cleanText(famiWords(rest).join(' '));
        break;
      case 'AUTHOR':
        song.author = cleanText(famiWords(rest).join(' '));
        break;
      case 'EXPANSION':
        song.expansion = decimal(words[1]);
        break;
      case 'MACRO': {
        const [before, after = ''] = line.split(':');
        const head = famiWords(before);
        const key = sequenceKey(decimal(head[1]), decimal(head[2]));
        song.sequences.set(key, after.trim().split(/\s+/).filter(Boolean).map(decimal));
        // MACRO type index loop release setting
        song.sequenceSettings.set(key, decimal(head[5]));
        break;
      }
      case 'INST2A03': {
        const index = decimal(words[1]);
        const instrument: FamiInstrument = {
          index,
          name: cleanText(words.slice(7).join(' ')) || `Instrument ${index}`,
          sequences: [decimal(words[2]), decimal(words[3]), decimal(words[4]), decimal(words[5]), decimal(words[6])],
        };
        song.instruments.push(instrument);
        break;
      }
      case 'TRACK':
        tracks++;
        if (tracks > 1) {
          warn(LATER_TRACK);
          break;
        }
        song.rowsPerPattern = decimal(words[1]);
        song.speed = decimal(words[2]);
        song.tempo = decimal(words[3]);
        song.trackName = cleanText(words.slice(4).join(' '));
        break;
      case 'COLUMNS':
        if (inFirstTrack) song.channelCount = (line.split(':')[1] ?? '').trim().split(/\s+/).filter(Boolean).length;
        break;
      case 'ORDER':
        if (inFirstTrack) {
          const patterns = (line.split(':')[1] ?? '').trim().split(/\s+/).filter(Boolean).map(hex);
          frames.set(hex(words[1]), patterns);
        }
        break;
      case 'PATTERN':
        if (inFirstTrack) {
          pattern = hex(words[1]);
          sawPattern = true;
          patternRows = [];
        }
        break;
      case 'ROW':
        if (inFirstTrack && pattern !== null) {
          const [head, ...columns] = line.split(':');
          const row = hex(head.slice(3).trim());
          columns.forEach((column, channel) => {
            let rows = patternRows[channel];
            if (rows === undefined) {
              const key = patternKey(channel, pattern!);
              rows = song.patterns.get(key) ?? new Map<number, FamiCell>();
              song.patterns.set(key, rows);
              patternRows[channel] = rows;
            }
            const cellKey = `${channel === NOISE_CHANNEL ? 'n' : 't'}${column}`;
            let cell = knownCells.get(cellKey);
            if (cell === undefined) {
              cell = readCell(column, channel);
              knownCells.set(cellKey, cell);
            }
            rows.set(row, cell);
          });
        }
        break;
      case 'DPCMDEF':
      case 'DPCM':
      case 'KEYDPCM':
        warn(EXPANSION_DATA);
        break;
      default:
        if (OTHER_INSTRUMENT_KINDS.includes(keyword)) warn(EXPANSION_DATA);
        break;
    }
  }
  if (tracks === 0 || !sawPattern) throw new Error(NOT_READABLE);
  // By frame number: a sparse array indexed by a number such as 7FFFFFF0 would take minutes to walk.
  // FamiTracker keeps at most 256 frames; a longer order would make a song of millions of rows.
  const numbers = [...frames.keys()].sort((a, b) => a - b);
  if (numbers.length > MAX_FRAMES) warn(TOO_MANY_FRAMES);
  song.frames = numbers.slice(0, MAX_FRAMES).map((frame) => frames.get(frame)!);
  return song;
}
