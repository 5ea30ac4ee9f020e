// The Music Workshop: song settings, the order, the four-lane grid, instruments with their
// Amiga samples and envelopes, the song preview and audition, the Generated target view and
// the player export. Loaded as its own chunk the first time it opens; the rules live in the
// pure song-* modules beside it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { downloadText } from '../../common/download';
import { includeNameRuleB } from '../../assets/frame/include-names';
import { targetFamily } from '../../assets/frame/workshops';
import type { WorkshopProps } from '../../assets/frame/workshop-contract';
import '../../assets/frame/workshops.css';
import '../sfx/sound-workshop.css';
import { yieldToWindow } from '../audio/render-slices';
import { useWavPreview } from '../audio/use-wav-preview';
import { wavFrames } from '../audio/wav';
import { FAMITRACKER_FAILURE, famiTrackerKindOf, type FamiTrackerKind } from '../import/famitracker-import';
import { convertFamiTrackerInWorker } from '../import/famitracker-import-runner';
import { famiTrackerImportStatus } from '../import/famitracker-to-song';
import { ENVELOPE_PRESETS, type EnvelopePreset } from './envelope';
import { shapeHarmonics, type HarmonicShape } from './paula';
import {
  choiceAvailable,
  defaultExportChoice,
  defaultPlayerName,
  EXPORT_CHOICE_LABELS,
  EXPORT_REFUSED,
  exportChoices,
  songExport,
  type SongExportChoice,
} from './song-export';
import { exportChoiceNote } from '../players/dedicated-players';
import { readSong, writeSong } from './song-format';
import { failedMusicImport, musicImportKind, type MusicImportOutcome } from './music-import';
import { runMusicImportInWorker, runMusicImportOnLatest } from './music-import-runner';
import {
  addInstrument,
  addPattern,
  designWaveformFor,
  duplicatePattern,
  editInstrument,
  IMPORT_FAILED_TEXT,
  IMPORT_FAILED_TITLE,
  reshapeWaveform,
  editEnvelope,
  setEnvelopePreset,
  setLaneChannel,
  setPatternRows,
  chipSquareFor,
} from './song-edits';
import { placeAt, songFrom, type SongPlace, type SongPlayback } from './song-play-from';
import { songTrackerFormat } from './song-tracker-format';
import { TrackerGrid } from '../tracker/TrackerGrid';
import { TrackerKeysHelp } from '../tracker/TrackerKeysHelp';
import type { TrackerColumn } from '../tracker/tracker-keys';
import { useUndoableState } from '../../common/use-undoable-state';
import { UndoRedoButtons } from '../../common/UndoRedoButtons';
import { createDefaultSong, LANES, laneChannel, SONG_WAVEFORMS, SONG_WAVEFORM_LABELS, songRowSeconds, songTimeline, type Song, type SongInstrument } from './song-model';
import { auditionRenderJob, SONG_RENDER_CANCELLED, SONG_SAMPLE_RATE, songRenderJob, type SongRenderJob } from './song-render';
import { PlusSign } from '../../common/icons';
import { askConfirm } from '../../common/ask-dialog';
import { useWorkshopStatus } from '../../assets/frame/use-workshop-status';

const HARMONIC_SHAPES: readonly HarmonicShape[] = ['sine', 'square', 'saw', 'triangle', 'pulse'];
const ENVELOPE_NAMES = Object.keys(ENVELOPE_PRESETS) as EnvelopePreset[];

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

const GRID_FIELD_NAMES: Record<TrackerColumn, string> = { note: 'Note', instrument: 'Instrument', effect: 'Effect' };

interface Banner {
  title: string;
  text: string;
}

export default function MusicWorkshop(props: WorkshopProps<Song>) {
  const { loadedProject, loadedFileName, onStatusChange, dropRequest } = props;
  const buildTarget = props.buildTarget || props.workshopTarget || 'c64';
  const compilerVersion = props.compilerVersion ?? '';
  const amiga = targetFamily(buildTarget) === 'amiga';
  const { value: song, change, replace: replaceSongValue, edits } = useUndoableState<Song>(() => loadedProject ?? createDefaultSong(), props.editHistory, Boolean(props.isOpen));
  const [savedJson, setSavedJson] = useState(() => writeSong(loadedProject ?? createDefaultSong()));
  const [fileName, setFileName] = useState<string | null>(loadedFileName ?? null);
  const [patternId, setPatternId] = useState(() => (loadedProject ?? createDefaultSong()).order[0] ?? 0);
  const [instrumentId, setInstrumentId] = useState(1);
  const [status, setStatus] = useState('');
  const [banner, setBanner] = useState<Banner | null>(null);
  const [progress, setProgress] = useState<string | null>(null);
  const [volume, setVolume] = useState(0.8);
  const [pickedViewChoice, setViewChoice] = useState<SongExportChoice>(() => defaultExportChoice(buildTarget));
  const [exportState, setExportState] = useState<{ name: string; choice: SongExportChoice; error: string | null; busy: boolean } | null>(null);
  const [newDialog, setNewDialog] = useState<{ name: string; error: string } | null>(null);
  const [importOpen, setImportOpen] = useState(false);
  const preview = useWavPreview();
  const [follow, setFollow] = useState(true);
  const [playingPlace, setPlayingPlace] = useState<SongPlace | null>(null);
  const playbackRef = useRef<SongPlayback | null>(null);
  const renderGeneration = useRef(0);
  const cache = useRef<{ text: string; wav: Uint8Array } | null>(null);
  const openInput = useRef<HTMLInputElement>(null);
  const midiInput = useRef<HTMLInputElement>(null);
  const famiTextInput = useRef<HTMLInputElement>(null);
  const famiModuleInput = useRef<HTMLInputElement>(null);
  const moduleInput = useRef<HTMLInputElement>(null);
  const sampleInput = useRef<HTMLInputElement>(null);
  const handledDrops = useRef(new Set<number>());
  // The song as last rendered, for work that finishes after the render that started it.
  const latestSong = useRef(song);
  latestSong.current = song;
  const firstLoad = useRef(true);

  const replaceSong = (next: Song, file: string | null) => {
    replaceSongValue(next);
    setSavedJson(writeSong(next));
    setFileName(file);
    setPatternId(next.order[0] ?? next.patterns[0]?.id ?? 0);
    setInstrumentId(next.instruments[0]?.id ?? 1);
    cache.current = null;
  };

  useEffect(() => {
    if (firstLoad.current) {
      firstLoad.current = false;
      return;
    }
    replaceSong(loadedProject ?? createDefaultSong(), loadedFileName ?? null);
    preview.stop();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject]);

  // Songs are replaced, never changed in place, so the text is written once per edit, not per redraw.
  const songText = useMemo(() => writeSong(song), [song]);
  const dirty = songText !== savedJson;

  const pattern = song.patterns.find((item) => item.id === patternId) ?? song.patterns[0];
  const trackerFormat = useMemo(() => songTrackerFormat(song), [song.instruments]);

  // While the song plays, the row that sounds is read off the player; following it shows its pattern.
  useEffect(() => {
    if (preview.playing !== 'song') {
      setPlayingPlace(null);
      return;
    }
    const timer = setInterval(() => {
      const seconds = preview.position();
      const playback = playbackRef.current;
      const place = seconds === null || !playback ? null : placeAt(playback, seconds, songRowSeconds(playback.song));
      setPlayingPlace((current) => (current?.patternId === place?.patternId && current?.row === place?.row ? current : place));
    }, 40);
    return () => clearInterval(timer);
  }, [preview.playing, preview.position]);
  useEffect(() => {
    if (follow && playingPlace && playingPlace.patternId !== patternId) setPatternId(playingPlace.patternId);
  }, [follow, playingPlace, patternId]);
  const instrument = song.instruments.find((item) => item.id === instrumentId) ?? song.instruments[0];
  const sample = instrument.sample !== undefined ? song.amigaSamples?.find((item) => item.id === instrument.sample) : undefined;
  const envelope = instrument.envelope ?? ENVELOPE_PRESETS.organ;
  const choices = exportChoices(buildTarget);
  // A choice picked for another build target is not offered on this one: show its default.
  const viewChoice = choices.includes(pickedViewChoice) ? pickedViewChoice : defaultExportChoice(buildTarget);
  const generated = useMemo(() => {
    try {
      return songExport(song, viewChoice, '', buildTarget, compilerVersion).text;
    } catch {
      return `' ${EXPORT_CHOICE_LABELS[viewChoice]} is not part of this build yet.`;
    }
  }, [song, viewChoice, buildTarget, compilerVersion]);

  const changeInstrument = (fields: Partial<SongInstrument>) => change((current) => editInstrument(current, instrument.id, fields));

  /** Mixes a job a batch at a time, giving the window a turn between batches. */
  const mix = async (job: SongRenderJob, rows: number): Promise<Uint8Array | null> => {
    const generation = ++renderGeneration.current;
    while (!job.step()) {
      setProgress(`Mixing ${rows} rows… ${Math.round(job.progress * 100)}%`);
      await yieldToWindow();
      if (generation !== renderGeneration.current) return null;
    }
    setProgress(null);
    return job.wav();
  };

  const playWav = async (label: string, wav: Uint8Array) => {
    try {
      await preview.play(label, wav, wavFrames(wav) / SONG_SAMPLE_RATE, volume);
    } catch (error) {
      setStatus(`Song preview could not start — ${errorMessage(error)}`);
    }
  };

  const playSong = async (from?: SongPlace) => {
    if (!preview.available) {
      setStatus('Audio preview is not available in this runtime');
      return;
    }
    preview.stop();
    const playback = songFrom(song, from);
    // Only the whole song is kept for reuse; a start from the cursor is rendered each time.
    let wav = !from && cache.current?.text === songText ? cache.current.wav : null;
    if (!wav) {
      try {
        wav = await mix(songRenderJob(playback.song), songTimeline(playback.song).length);
      } catch (error) {
        setProgress(null);
        setStatus(`The song could not be rendered — ${errorMessage(error)}`);
        return;
      }
      if (!wav) return;
      if (!from) cache.current = { text: songText, wav };
    }
    playbackRef.current = playback;
    setStatus(from ? `Playing from row ${from.row.toString(16).toUpperCase().padStart(2, '0')}` : 'Playing the song');
    await playWav('song', wav);
  };

  const stop = () => {
    if (progress !== null) {
      renderGeneration.current += 1;
      setProgress(null);
      setStatus(SONG_RENDER_CANCELLED);
    }
    preview.stop();
  };

  const audition = async (which: SongInstrument = instrument, midi = 60) => {
    if (!preview.available) return setStatus('Audio preview is not available in this runtime');
    const wav = await mix(auditionRenderJob(song, which, SONG_SAMPLE_RATE, midi), 1);
    if (wav) await playWav('audition', wav);
  };

  const mayDiscard = async () => !dirty || (props.onConfirmDiscard ? props.onConfirmDiscard() : askConfirm('Music Workshop has unsaved changes. Discard them?', 'Discard'));

  const openFile = async (file: File) => {
    if (!(await mayDiscard())) return;
    try {
      replaceSong(readSong(await file.text()), file.name);
      setBanner(null);
      setStatus(`Opened ${file.name}`);
    } catch (error) {
      const reason = error instanceof SyntaxError ? 'Invalid Music Workshop project file.' : errorMessage(error);
      setStatus(`Could not open ${file.name}: ${reason}`);
    }
  };

  /** Applies a converted MIDI file, module or recording: a new unsaved song, or one more instrument. */
  const applyImport = async (outcome: MusicImportOutcome) => {
    if (outcome.kind === 'song') {
      if (!(await mayDiscard())) return;
      preview.stop();
      props.onImportAsNew?.(outcome.song);
      replaceSong(outcome.song, null);
      setSavedJson('');
    } else if (outcome.kind === 'instrument') {
      change(outcome.song);
      setInstrumentId(outcome.instrumentId);
    }
    setBanner(outcome.kind === 'failed' ? outcome.banner : null);
    setStatus(outcome.status);
  };

  /** Converts first, so a file that cannot be read neither asks to discard nor changes the song. */
  const importFamiTracker = async (name: string, bytes: Uint8Array, kind: FamiTrackerKind) => {
    let result;
    try {
      result = await convertFamiTrackerInWorker(kind, bytes, name);
    } catch (error) {
      setBanner({ title: IMPORT_FAILED_TITLE, text: IMPORT_FAILED_TEXT });
      setStatus(`${FAMITRACKER_FAILURE[kind]}: ${errorMessage(error)}`);
      return;
    }
    if (!(await mayDiscard())) return;
    stop();
    props.onImportAsNew?.(result.song);
    replaceSong(result.song, null);
    setSavedJson('');
    setBanner(null);
    setStatus(famiTrackerImportStatus(name, result));
  };

  const importFamiTrackerFile = async (file: File, kind: FamiTrackerKind) => importFamiTracker(file.name, new Uint8Array(await file.arrayBuffer()), kind);

  const importBytes = async (name: string, bytes: Uint8Array) =>
    applyImport(await runMusicImportOnLatest(() => latestSong.current, (current) => runMusicImportInWorker(name, bytes, current, buildTarget)));

  const importChosenFile = async (file: File) => importBytes(file.name, new Uint8Array(await file.arrayBuffer()));

  const dropFile = (file: File) => {
    if (musicImportKind(file.name) !== null) void importChosenFile(file);
    else if (/\.(ftm|txt)$/i.test(file.name)) void importFamiTrackerFile(file, famiTrackerKindOf(file.name));
    else if (/\.json$/i.test(file.name)) void openFile(file);
    else setBanner({ title: IMPORT_FAILED_TITLE, text: IMPORT_FAILED_TEXT });
  };

  // A file dropped on the window or imported into the project, handed over by the host once per id.
  useEffect(() => {
    if (!dropRequest || handledDrops.current.has(dropRequest.id)) return;
    handledDrops.current.add(dropRequest.id);
    if (dropRequest.failure !== undefined) void applyImport(failedMusicImport(dropRequest.name, dropRequest.failure));
    else if (/\.(ftm|txt)$/i.test(dropRequest.name)) void importFamiTracker(dropRequest.name, dropRequest.bytes, famiTrackerKindOf(dropRequest.name));
    else void importBytes(dropRequest.name, dropRequest.bytes);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [dropRequest]);

  const save = async (): Promise<boolean> => {
    if (!props.onSaveProject) {
      const slug = song.name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'song';
      downloadText(`${slug}.glimbymusic.json`, songText);
      setSavedJson(songText);
      setStatus('Song downloaded');
      return false;
    }
    const path = await props.onSaveProject(song);
    if (path) {
      const file = path.split(/[\\/]/).pop() ?? path;
      setSavedJson(songText);
      setFileName(file);
      setStatus(`Saved ${file}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save);

  const submitNew = async () => {
    if (!newDialog) return;
    const name = newDialog.name.trim();
    if (name === '' || /[\\/]/.test(name)) return setNewDialog({ ...newDialog, error: 'Song names cannot contain folder separators.' });
    if (!props.onCreateMusic) return setNewDialog({ ...newDialog, error: 'Create a project before creating a music asset.' });
    if (loadedProject === null && !(await mayDiscard())) return;
    if (await props.onCreateMusic(name)) setNewDialog(null);
    else setNewDialog({ ...newDialog, error: 'Create a project before creating a music asset.' });
  };

  const existing = useExistingIncludes(exportState !== null, props.onLoadExportNames);

  const submitExport = async () => {
    if (!exportState) return;
    const name = includeNameRuleB(exportState.name);
    if (name === null) return setExportState({ ...exportState, error: 'Enter a valid include name without folder traversal.' });
    let result;
    try {
      result = songExport(song, exportState.choice, name, buildTarget, compilerVersion);
    } catch {
      return setExportState({ ...exportState, error: EXPORT_REFUSED });
    }
    if (!props.onExportInclude) {
      downloadText(name, result.text, 'text/plain');
      setExportState(null);
      setStatus(`Exported ${name}`);
      return;
    }
    setExportState({ ...exportState, busy: true, error: null });
    const path = await props.onExportInclude(name, result.text, result.bank ? { bank: result.bank } : undefined);
    if (path) {
      setExportState(null);
      setStatus(`Exported ${path.split(/[\\/]/).pop()}`);
    } else setExportState((current) => current && { ...current, busy: false, error: EXPORT_REFUSED });
  };

  return (
    <section
      className="workshop music-workshop"
      aria-label="Music Workshop"
      data-testid="workshop-music"
      data-drop-zone="music-workshop"
      onDragOver={(event) => event.preventDefault()}
      onDrop={(event) => {
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        if (file) dropFile(file);
      }}
    >
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · {props.targetLabel || buildTarget}</span>
          <h2>
            Music Workshop <span className="workshop-file">{fileName ?? 'Unsaved song'}</span>
          </h2>
          <p className="muted">A four-lane song written once, played here, and exported as a player for the target you pick.</p>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" onClick={() => setNewDialog({ name: 'song.glimbymusic.json', error: '' })}>
            New song
          </button>
          <button type="button" className="button" onClick={() => openInput.current?.click()}>
            Open music
          </button>
          <input ref={openInput} type="file" accept=".json" hidden data-testid="music-open-input" onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void openFile(file);
          }} />
          <div className="menu-anchor">
            <button type="button" className="button" aria-expanded={importOpen} onClick={() => setImportOpen(!importOpen)}>
              Import music
            </button>
            {importOpen && (
              <div className="sound-checklist" role="menu">
                <button type="button" role="menuitem" className="button" onClick={() => (setImportOpen(false), midiInput.current?.click())}>
                  MIDI <small>.mid/.midi</small>
                </button>
                <button type="button" role="menuitem" className="button" onClick={() => (setImportOpen(false), moduleInput.current?.click())}>
                  ProTracker module <small>.mod · four channels</small>
                </button>
                <button type="button" role="menuitem" className="button" disabled={!amiga} title={amiga ? undefined : 'Amiga project'} onClick={() => (setImportOpen(false), sampleInput.current?.click())}>
                  Sample as instrument <small>.wav/.8svx · Amiga project</small>
                </button>
                <button type="button" role="menuitem" className="button" onClick={() => (setImportOpen(false), famiTextInput.current?.click())}>
                  FamiTracker text <small>.txt · Export Text</small>
                </button>
                <button type="button" role="menuitem" className="button" onClick={() => (setImportOpen(false), famiModuleInput.current?.click())}>
                  FamiTracker module <small>.ftm · binary</small>
                </button>
              </div>
            )}
          </div>
          <input ref={midiInput} type="file" accept=".mid,.midi" hidden onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void importChosenFile(file);
          }} />
          <input ref={famiTextInput} type="file" accept=".txt" hidden data-testid="music-famitracker-text-input" onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void importFamiTrackerFile(file, 'text');
          }} />
          <input ref={famiModuleInput} type="file" accept=".ftm" hidden data-testid="music-famitracker-module-input" onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void importFamiTrackerFile(file, 'module');
          }} />
          {([
            [moduleInput, '.mod', 'music-module-input'],
            [sampleInput, '.wav,.8svx,.svx', 'music-sample-input'],
          ] as const).map(([ref, accept, testId]) => (
            <input key={testId} ref={ref} type="file" accept={accept} hidden data-testid={testId} onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) void importChosenFile(file);
            }} />
          ))}
          <button type="button" className="button" onClick={() => void save()}>
            Save song
          </button>
          <UndoRedoButtons edits={edits} />
          <button type="button" className="button" onClick={() => setExportState({ name: defaultPlayerName(song), choice: defaultExportChoice(buildTarget), error: null, busy: false })}>
            Export player include
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
      </header>
      {banner && (
        <div className="workshop-banner" role="alert" data-testid="music-banner">
          <strong>{banner.title}</strong> {banner.text}{' '}
          <button type="button" className="button" onClick={() => setBanner(null)}>
            Dismiss
          </button>
        </div>
      )}
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>Song</h3>
          <label className="field-title">
            Name
            <input className="text-input" aria-label="Song name" value={song.name} onChange={(event) => change({ ...song, name: event.target.value }, 'name')} />
          </label>
          <label className="field-title">
            Author
            <input className="text-input" aria-label="Author" value={song.author} onChange={(event) => change({ ...song, author: event.target.value }, 'author')} />
          </label>
          <div className="sound-fields">
            {(
              [
                ['BPM', 'bpm', 30, 300],
                ['Speed', 'speed', 1, 16],
                ['Rows/beat', 'rowsPerBeat', 1, 8],
              ] as const
            ).map(([label, key, min, max]) => (
              <label className="field-title" key={key}>
                {label}
                <input
                  className="text-input"
                  type="number"
                  aria-label={label}
                  min={min}
                  max={max}
                  value={song[key]}
                  onChange={(event) => {
                    const value = Number(event.target.value);
                    if (event.target.value !== '' && Number.isFinite(value)) change({ ...song, [key]: Math.min(max, Math.max(min, Math.round(value))) });
                  }}
                />
              </label>
            ))}
            <label className="field-title">
              <input type="checkbox" checked={song.loop} onChange={(event) => change({ ...song, loop: event.target.checked })} /> Loop
            </label>
          </div>
          <h3>Order</h3>
          <div className="sound-steps" role="listbox" aria-label="Song order">
            {song.order.map((id, at) => (
              <button key={at} type="button" role="option" aria-selected={id === pattern.id} className={`button${id === pattern.id ? ' is-active' : ''}`} onClick={() => setPatternId(id)}>
                {song.patterns.find((item) => item.id === id)?.name ?? id}
              </button>
            ))}
          </div>
          <div className="workshop-tools">
            <button type="button" className="button" onClick={() => {
              const added = addPattern(song, pattern.rows.length);
              change(added.song);
              setPatternId(added.id);
            }}>
              <PlusSign /> Pattern
            </button>
            <button type="button" className="button" onClick={() => {
              const copy = duplicatePattern(song, pattern.id);
              change(copy.song);
              setPatternId(copy.id);
            }}>
              Duplicate
            </button>
          </div>
          <h3>Lanes</h3>
          {song.tracks.map((track, lane) => (
            <label className="field-title" key={track.id}>
              <input
                type="checkbox"
                checked={track.enabled}
                onChange={(event) => change({ ...song, tracks: song.tracks.map((item, at) => (at === lane ? { ...item, enabled: event.target.checked } : item)) as Song['tracks'] })}
              />{' '}
              {track.name}{' '}
              <select
                className="text-input"
                aria-label={`Channel of lane ${lane}`}
                value={laneChannel(song, lane)}
                onChange={(event) => change(setLaneChannel(song, lane, Number(event.target.value)))}
              >
                {Array.from({ length: LANES }, (_, channel) => (
                  <option key={channel} value={channel}>
                    Channel {channel}
                  </option>
                ))}
              </select>
            </label>
          ))}
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <button type="button" className="button" disabled={progress !== null || preview.playing !== null} onClick={() => void playSong()}>
              ▶ Play song
            </button>
            <button type="button" className="button" disabled={progress === null && preview.playing === null} onClick={stop}>
              ■ Stop
            </button>
            <label className="muted">
              Volume <input type="range" min={0} max={1} step={0.05} value={volume} aria-label="Preview volume" onChange={(event) => setVolume(Number(event.target.value))} />
            </label>
            <span className="muted" data-testid="music-progress">
              {progress ?? (preview.playing === 'song' ? 'Playing the song' : preview.playing === 'audition' ? 'Auditioning' : '')}
            </span>
          </div>
          <TrackerGrid
            label={`${pattern.name} rows`}
            rows={pattern.rows}
            channelNames={song.tracks.map((track) => track.name)}
            channelMuted={song.tracks.map((track) => !track.enabled)}
            format={trackerFormat}
            clipboardKey="music"
            instrument={instrument.id}
            playingRow={playingPlace && playingPlace.patternId === pattern.id ? playingPlace.row : null}
            rowsPerBeat={song.rowsPerBeat}
            hideIdleInstrument
            fieldLabel={(row, lane, column) => `${GRID_FIELD_NAMES[column]} row ${row} lane ${lane}`}
            history={edits.history}
            isOpen={Boolean(props.isOpen)}
            onEdit={(rows) => change((current) => setPatternRows(current, pattern.id, rows))}
            onMessage={setStatus}
            onAudition={(midi, id) => void audition(song.instruments.find((item) => item.id === id) ?? instrument, midi)}
            onPlayFrom={(row) => void playSong({ patternId: pattern.id, row })}
            follow={follow}
            onFollowChange={setFollow}
          />
          <details className="tracker-keys">
            <summary>Keys</summary>
            <TrackerKeysHelp />
          </details>
          <p className="workshop-status" role="status" data-testid="music-status">
            {status}
          </p>
        </div>
        <aside className="workshop-inspector">
          <h3>Instruments</h3>
          <select className="text-input" aria-label="Instrument" value={instrument.id} onChange={(event) => setInstrumentId(Number(event.target.value))}>
            {song.instruments.map((item) => (
              <option key={item.id} value={item.id}>
                {item.id} · {item.name}
              </option>
            ))}
          </select>
          <div className="workshop-tools">
            <button type="button" className="button" onClick={() => {
              const added = addInstrument(song);
              change(added.song);
              setInstrumentId(added.id);
            }}>
              <PlusSign /> Instrument
            </button>
            <button type="button" className="button" onClick={() => void audition()}>
              ▶ Audition
            </button>
          </div>
          <label className="field-title">
            Name
            <input className="text-input" aria-label="Instrument name" value={instrument.name} onChange={(event) => changeInstrument({ name: event.target.value })} />
          </label>
          <label className="field-title">
            Waveform
            <select className="text-input" value={instrument.waveform} onChange={(event) => changeInstrument({ waveform: event.target.value as SongInstrument['waveform'] })}>
              {SONG_WAVEFORMS.map((waveform) => (
                <option key={waveform} value={waveform}>
                  {SONG_WAVEFORM_LABELS[waveform]}
                </option>
              ))}
            </select>
          </label>
          <div className="sound-fields">
            {(
              [
                ['Attack s', 'attack', 0, 10, 0.01],
                ['Decay s', 'decay', 0, 10, 0.01],
                ['Sustain', 'sustain', 0, 1, 0.01],
                ['Release s', 'release', 0, 10, 0.01],
                ['Gate', 'gate', 0, 1, 0.01],
                ['Vibrato depth', 'vibratoDepth', 0, 1, 0.005],
                ['Vibrato speed', 'vibratoSpeed', 0, 50, 0.5],
                ['Vibrato delay', 'vibratoDelay', 0, 64, 1],
              ] as const
            ).map(([label, key, min, max, step]) => (
              <label className="field-title" key={key}>
                {label}
                <input
                  className="text-input"
                  type="number"
                  aria-label={label}
                  min={min}
                  max={max}
                  step={step}
                  value={instrument[key]}
                  onChange={(event) => {
                    const value = Number(event.target.value);
                    if (event.target.value !== '' && Number.isFinite(value)) changeInstrument({ [key]: Math.min(max, Math.max(min, value)) });
                  }}
                />
              </label>
            ))}
            <label className="field-title">
              Arpeggio
              <input
                className="text-input"
                aria-label="Arpeggio"
                defaultValue={instrument.arpeggio.join(', ')}
                key={`${instrument.id}-${instrument.arpeggio.join(',')}`}
                onBlur={(event) => {
                  const steps = event.target.value.split(',').map((part) => Number.parseInt(part.trim(), 10)).filter(Number.isFinite);
                  changeInstrument({ arpeggio: steps.length > 0 ? steps.map((step) => Math.min(24, Math.max(-24, step))) : [0] });
                }}
              />
            </label>
            {instrument.waveform === 'noise' && (
              <label className="field-title">
                Noise mode
                <select className="text-input" value={instrument.noiseMode} onChange={(event) => changeInstrument({ noiseMode: event.target.value as 'white' | 'periodic' })}>
                  <option value="white">white</option>
                  <option value="periodic">periodic</option>
                </select>
              </label>
            )}
          </div>
          {amiga && (
            <>
              <h3>Paula</h3>
              <div className="workshop-tools">
                <button type="button" className={`button${sample ? '' : ' is-active'}`} onClick={() => change(chipSquareFor(song, instrument.id))}>
                  Chip square
                </button>
                {(song.amigaSamples ?? []).map((item) => (
                  <button key={item.id} type="button" className={`button${sample?.id === item.id ? ' is-active' : ''}`} onClick={() => changeInstrument({ sample: item.id })}>
                    {item.name}
                  </button>
                ))}
                <button type="button" className="button" onClick={() => change(designWaveformFor(song, instrument.id))}>
                  <PlusSign /> New waveform
                </button>
              </div>
              {sample?.designed && (
                <div className="workshop-tools">
                  {HARMONIC_SHAPES.map((shape) => (
                    <button key={shape} type="button" className="button" onClick={() => change(reshapeWaveform(song, sample.id, shapeHarmonics(shape)))}>
                      {shape}
                    </button>
                  ))}
                </div>
              )}
              {sample && !sample.designed && (
                <label className="field-title">
                  <input
                    type="checkbox"
                    checked={sample.loopLengthBytes > 2}
                    onChange={(event) =>
                      change({
                        ...song,
                        amigaSamples: song.amigaSamples!.map((item) =>
                          item.id === sample.id ? { ...item, loopStartBytes: 0, loopLengthBytes: event.target.checked ? item.lengthBytes - (item.lengthBytes % 2) : 0 } : item,
                        ),
                      })
                    }
                  />{' '}
                  Loop the whole sample
                </label>
              )}
              <label className="field-title">
                Envelope
                <select
                  className="text-input"
                  value={ENVELOPE_NAMES.find((name) => JSON.stringify(ENVELOPE_PRESETS[name]) === JSON.stringify(instrument.envelope)) ?? (instrument.envelope ? 'custom' : 'none')}
                  onChange={(event) => change(setEnvelopePreset(song, instrument.id, event.target.value === 'none' ? null : (event.target.value as EnvelopePreset)))}
                >
                  <option value="none">None</option>
                  {instrument.envelope && !ENVELOPE_NAMES.some((name) => JSON.stringify(ENVELOPE_PRESETS[name]) === JSON.stringify(instrument.envelope)) && <option value="custom">Custom</option>}
                  {ENVELOPE_NAMES.map((name) => (
                    <option key={name} value={name}>
                      {name}
                    </option>
                  ))}
                </select>
              </label>
              {(['level', 'rate'] as const).map((field) => (
                <div className="workshop-tools" key={field}>
                  {Array.from({ length: 4 }, (_, segment) => (
                    <label className="field-title" key={segment}>
                      {field === 'level' ? 'Level' : 'Rate'} {segment}
                      <input
                        className="text-input"
                        type="number"
                        aria-label={`Envelope ${field} ${segment}`}
                        min={0}
                        max={field === 'level' ? 64 : 255}
                        value={(field === 'level' ? envelope.levels : envelope.rates)[segment]}
                        onChange={(event) => event.target.value !== '' && change(editEnvelope(song, instrument.id, field, Number(event.target.value), segment))}
                      />
                    </label>
                  ))}
                </div>
              ))}
              <label className="field-title">
                Sustain segment
                <select
                  className="text-input"
                  aria-label="Envelope sustain"
                  value={envelope.sustain}
                  onChange={(event) => change(editEnvelope(song, instrument.id, 'sustain', Number(event.target.value)))}
                >
                  <option value={-1}>None</option>
                  {Array.from({ length: 4 }, (_, segment) => (
                    <option key={segment} value={segment}>
                      Segment {segment}
                    </option>
                  ))}
                </select>
              </label>
            </>
          )}
          <h3>Generated target view</h3>
          <select className="text-input" aria-label="Generated target" value={viewChoice} onChange={(event) => setViewChoice(event.target.value as SongExportChoice)}>
            {choices.map((choice) => (
              <option key={choice} value={choice}>
                {EXPORT_CHOICE_LABELS[choice]}
              </option>
            ))}
          </select>
          <pre className="sound-code" data-testid="music-generated">
            {generated}
          </pre>
        </aside>
      </div>
      {newDialog && (
        <div className="modal-backdrop">
          <form className="asset-dialog" role="dialog" aria-modal="true" aria-label="New song" onSubmit={(event) => (event.preventDefault(), void submitNew())}>
            <span className="eyebrow">Music Workshop</span>
            <h2>New song</h2>
            <p className="muted">Create a portable tracker project in the current project’s music folder.</p>
            <label className="field-title">
              File name
              <input className="text-input" autoFocus value={newDialog.name} onChange={(event) => setNewDialog({ name: event.target.value, error: '' })} />
            </label>
            {newDialog.error && (
              <p className="asset-dialog-error" role="alert">
                {newDialog.error}
              </p>
            )}
            <div className="asset-dialog-buttons">
              <button type="button" className="button" onClick={() => setNewDialog(null)}>
                Cancel
              </button>
              <button type="submit" className="button primary">
                Create song
              </button>
            </div>
          </form>
        </div>
      )}
      {exportState && (
        <ExportIncludeDialog
          eyebrow="Music Workshop"
          title="Export player include"
          text="Generate a portable glimbyBASIC player for this song."
          name={exportState.name}
          onNameChange={(name) => setExportState({ ...exportState, name, error: null })}
          nameNote="The .cbi extension is added automatically."
          existing={existing}
          noExistingText="No existing music includes"
          help="Call MUSIC_INIT once, then MUSIC_TICK once per game frame."
          error={exportState.error}
          busy={exportState.busy}
          onCancel={() => setExportState(null)}
          onExport={() => void submitExport()}
        >
          <label className="field-title">
            Player
            <select className="text-input" aria-label="Player" value={exportState.choice} onChange={(event) => setExportState({ ...exportState, choice: event.target.value as SongExportChoice, error: null })}>
              {choices.map((choice) => (
                <option key={choice} value={choice} disabled={!choiceAvailable(song, choice)}>
                  {EXPORT_CHOICE_LABELS[choice]}
                </option>
              ))}
            </select>
          </label>
          <p className="muted" data-testid="music-player-note">
            {exportChoiceNote(exportState.choice, compilerVersion)}
          </p>
        </ExportIncludeDialog>
      )}
    </section>
  );
}
