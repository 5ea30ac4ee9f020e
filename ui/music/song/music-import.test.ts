import { describe, expect, it } from 'vitest';
import { midiFile, midiTrack, variableLength } from '../import/midi-fixture';
import { buildModule } from '../import/module-fixture';
import { build8svx } from '../import/sample-fixture';
import { failedMusicImport, musicImportKind, runMusicImport } from './music-import';
import { runMusicImportOnLatest } from './music-import-runner';
import { IMPORT_FAILED_TEXT, SAMPLE_NEEDS_AMIGA } from './song-edits';
import { createDefaultSong } from './song-model';

const song = createDefaultSong();
/** One note every `gap` sixteenths, `count` times, on a 96-tick quarter. */
function notes(count: number, gap: number): Uint8Array {
  const events: number[] = [];
  for (let i = 0; i < count; i++) events.push(...variableLength(i === 0 ? 0 : gap * 24 - 24), 0x90, 60, 100, ...variableLength(24), 0x80, 60, 0);
  return midiFile(1, 96, [midiTrack([]), midiTrack(events)]);
}

describe('Music Workshop imports', () => {
  it.each([
    ['a.MID', 'midi'],
    ['b.midi', 'midi'],
    ['c.mod', 'module'],
    ['songs/mod.tune', 'module'],
    ['MOD.Intro Theme', 'module'],
    ['model.txt', null],
    ['d.WAV', 'sample'],
    ['e.8svx', 'sample'],
    ['f.svx', 'sample'],
    ['g.txt', null],
  ])('knows %s as %s', (name, kind) => {
    expect(musicImportKind(name)).toBe(kind);
  });

  it('makes a MIDI file a new song and says how many patterns it has', () => {
    const short = runMusicImport('tune.mid', notes(2, 4), song, 'nes');
    expect(short).toMatchObject({ kind: 'song', status: 'Converted tune.mid into a new 1-pattern song. Save will ask for a file name' });
    const long = runMusicImport('long.mid', notes(40, 64), song, 'nes');
    expect(long.status).toBe(
      "Converted long.mid into a new 64-pattern song. Save will ask for a file name · The song holds 2048 rows (64 patterns); 8 note(s) after 256.0 s of the file's 312.1 s were cut.",
    );
    // 64 patterns with nothing cut say nothing of a limit.
    expect(runMusicImport('full.mid', notes(33, 63), song, 'nes').status).toBe('Converted full.mid into a new 64-pattern song. Save will ask for a file name');
  });

  it('makes a module a new song and reports what carried over', () => {
    const outcome = runMusicImport('tune.mod', buildModule({ title: 'Tune', patterns: [[{ row: 0, channel: 0, period: 428 }]] }), song, 'c64');
    expect(outcome.kind).toBe('song');
    expect(outcome.status).toMatch(/^Imported tune\.mod: Converted 1 order\(s\) into 2 pattern\(s\), 1 instrument\(s\) and 0 sample\(s\)\. No speed or tempo command/);
  });

  it('adds a recording to the open song of an Amiga project only', () => {
    const bytes = build8svx(8363, Int8Array.from([1, 2, 3, 4]), 'Bell');
    const added = runMusicImport('bell.8svx', bytes, song, 'amiga');
    expect(added).toMatchObject({ kind: 'instrument', instrumentId: 5 });
    expect(added.status).toMatch(/^Imported Bell: 4 bytes, 0\.00 s at 8363 Hz, one shot\. It plays at its recorded speed/);
    expect(runMusicImport('bell.8svx', bytes, song, 'nes')).toEqual({
      kind: 'failed',
      status: 'Could not import bell.8svx: this project is not an Amiga project.',
      banner: { title: 'Sample not imported', text: SAMPLE_NEEDS_AMIGA },
    });
  });

  it.each([
    ['bad.mid', 'Could not convert MIDI: This is not a Standard MIDI file.', IMPORT_FAILED_TEXT],
    ['bad.mod', 'Could not import bad.mod.', 'Could not import bad.mod: This file is too short to be a ProTracker module.'],
    ['bad.wav', 'Could not import bad.wav.', 'Could not import bad.wav: bad is not a WAV or an IFF 8SVX sample, so it cannot be read as an Amiga instrument.'],
    ['bad.txt', 'Could not import bad.txt.', IMPORT_FAILED_TEXT],
  ])('refuses an unreadable %s with its status line and banner, changing nothing', (name, status, text) => {
    const before = JSON.stringify(song);
    expect(runMusicImport(name, Uint8Array.from([1, 2, 3]), song, 'amiga')).toEqual({ kind: 'failed', status, banner: { title: 'Import failed', text } });
    expect(JSON.stringify(song)).toBe(before);
  });

  it('reports a file the project import could not copy', () => {
    expect(failedMusicImport('a.mod', 'disk full')).toEqual({ kind: 'failed', status: 'Could not import a.mod.', banner: { title: 'Import failed', text: 'Could not import a.mod: disk full' } });
  });

  it('adds a recording to the song as it is when the import ends, keeping an edit made while it ran', async () => {
    const bytes = build8svx(8363, Int8Array.from([1, 2, 3, 4]), 'Bell');
    let open = song;
    const seen: string[] = [];
    const outcome = await runMusicImportOnLatest(
      () => open,
      async (current) => {
        seen.push(current.name);
        // The user renames the song while the first run is still converting.
        if (seen.length === 1) open = { ...open, name: 'Renamed meanwhile' };
        return runMusicImport('bell.8svx', bytes, current, 'amiga');
      },
    );
    expect(seen).toEqual([song.name, 'Renamed meanwhile']);
    expect(outcome).toMatchObject({ kind: 'instrument', song: { name: 'Renamed meanwhile' } });
    if (outcome.kind === 'instrument') expect(outcome.song.instruments.at(-1)?.name).toBe('Bell');
  });

  it('runs a new song or a refusal once, whatever happened to the open song meanwhile', async () => {
    let open = song;
    let runs = 0;
    const run = async () => {
      runs += 1;
      open = { ...open };
      return failedMusicImport('a.mod', 'disk full');
    };
    await expect(runMusicImportOnLatest(() => open, run)).resolves.toMatchObject({ kind: 'failed' });
    expect(runs).toBe(1);
  });
});
