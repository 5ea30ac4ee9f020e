// The SID Music Workshop: song order, instruments, tune settings, the tracker grid with its
// transport, and the side tabs (instrument, chip registers, craft notes). Imports from the
// picker, drops and the workbench's drop requests all go through one routine. Loaded as its
// own chunk the first time it opens.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { downloadText } from '../../common/download';
import type { WorkshopProps } from '../../assets/frame/workshop-contract';
import '../../assets/frame/workshops.css';
import './sid-workshop.css';
import { warmUpPreviewAudio } from '../audio/audio-player';
import { SidPreview } from '../audio/sid-preview';
import { exactPlayerFileName, exactPlayerText } from './exact-player';
import { generateSidPlayerInclude } from './sid-player-include';
import { estimatePlayerSize } from './sid-size';
import { patternById, isPatternEnabled } from './sid-song';
import { createDefaultTune, instrumentById, type SidCell, type SidInstrument, type SidTune } from './sid-tune';
import { sidTuneFromJson, sidTuneToJson, writeSidTune } from './sid-tune-format';
import {
  addInstrument,
  addPattern,
  clearTune,
  clearedMessage,
  duplicatePattern,
  instrumentSetup,
  movePattern,
  orderEntryLabel,
  pasteInstrumentSetup,
  removePattern,
  renamePattern,
  setPatternRows,
  togglePatternEnabled,
  updateInstrument,
  withTuning,
  type Edit,
  type InstrumentSetup,
  type PatternEdit,
} from './sid-edit-model';
import {
  INCLUDE_NAME_ERROR,
  MUSIC_NAME_ERROR,
  checkedIncludeName,
  checkedMusicName,
  downloadFileName,
  memoryStripText,
  proposedIncludeName,
  readingSidMessage,
  transportStatus,
} from './sid-workshop-texts';
import { importTuneFile, pickDroppedTune, tuneFileKind, type SidReadResult } from './tune-import';
import { TrackerGrid } from '../tracker/TrackerGrid';
import { TrackerKeysHelp } from '../tracker/TrackerKeysHelp';
import { sidTrackerFormat } from './sid-tracker-format';
import { rowSeconds } from './sid-timing';
import { noteName } from './sid-vocabulary';
import { useUndoableState } from '../../common/use-undoable-state';
import { UndoRedoButtons } from '../../common/UndoRedoButtons';

interface CellPlace {
  row: number;
  voice: number;
}
import { SidInstrumentEditor } from './SidInstrumentEditor';
import { SidChipPanel } from './SidChipPanel';
import { SidExportDialog } from './SidExportDialog';
import { CommitField, NumberField } from './SidFields';
import { PlusSign } from '../../common/icons';
import { useWorkshopStatus } from '../../assets/frame/use-workshop-status';

type SideTab = 'instrument' | 'chip' | 'guide';

const PICKER_KINDS = {
  open: '.json,.sid,.sng,.mid,.midi',
  sng: '.sng',
  midi: '.mid,.midi',
  sid: '.sid',
} as const;

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

function fileNameOfPath(path: string): string {
  return path.split(/[\\/]/).pop() ?? path;
}

/** Two animation frames: the status line is drawn before a long import starts. */
function afterPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}

async function readSid(bytes: Uint8Array): Promise<SidReadResult> {
  if (typeof Worker !== 'undefined') {
    const { readSidInWorker } = await import('../import/sid-import-runner');
    return readSidInWorker(bytes);
  }
  const { importSidFile } = await import('../import/sid-import');
  return importSidFile(bytes);
}

function loadTune(asset: unknown): SidTune {
  return asset ? sidTuneFromJson(asset) : createDefaultTune();
}

export default function SidMusicWorkshop(props: WorkshopProps<unknown>) {
  const { loadedProject, loadedFileName, onStatusChange, dropRequest } = props;
  const tuneState = useUndoableState<SidTune>(() => loadTune(loadedProject), props.editHistory, Boolean(props.isOpen));
  const { value: tune, change, replace: replaceTune, edits } = tuneState;
  // The file text last loaded or saved; null for a tune that has never been saved.
  const [savedText, setSavedText] = useState<string | null>(() => writeSidTune(loadTune(loadedProject)));
  const [selectedPattern, setSelectedPattern] = useState(() => tune.order[0] ?? tune.patterns[0].id);
  const [selectedInstrument, setSelectedInstrument] = useState(() => tune.instruments[0].id);
  const [cellPlace, setCellPlace] = useState<CellPlace>({ row: 0, voice: 0 });
  const [sideTab, setSideTab] = useState<SideTab>('instrument');
  const [follow, setFollow] = useState(true);
  const [status, setStatus] = useState(loadedProject ? 'Loaded from project' : 'Blank tune ready');
  const [importError, setImportError] = useState<{ file: string; message: string } | null>(null);
  const [clipboard, setClipboard] = useState<InstrumentSetup | null>(null);
  const [auditionNote, setAuditionNote] = useState('C-4');
  const [volume, setVolume] = useState(0.8);
  const [importMenu, setImportMenu] = useState(false);
  const [newDialog, setNewDialog] = useState<{ name: string; error: string } | null>(null);
  const [clearDialog, setClearDialog] = useState(false);
  const [exportDialog, setExportDialog] = useState<{ name: string; error: string | null; busy: boolean } | null>(null);
  const [newTuneName, setNewTuneName] = useState('sid-tune.c64music.json');
  const picker = useRef<HTMLInputElement>(null);
  const firstLoad = useRef(true);
  const handledDrops = useRef(new Set<number>());

  const preview = useMemo(() => new SidPreview({ log: (_kind, text) => setStatus(text) }), []);
  const previewState = useSyncExternalStore(preview.subscribe, preview.getSnapshot);
  useEffect(() => {
    void warmUpPreviewAudio();
    return () => preview.stop();
  }, [preview]);

  const selectStart = useCallback((next: SidTune) => {
    setSelectedPattern(next.order[0] ?? next.patterns[0].id);
    setSelectedInstrument(next.instruments[0].id);
    setCellPlace({ row: 0, voice: 0 });
  }, []);

  // A new loaded value, null included, replaces the tune; closing or replacing it stops the preview.
  useEffect(() => {
    if (firstLoad.current) {
      firstLoad.current = false;
      return;
    }
    preview.stop();
    const next = loadTune(loadedProject);
    replaceTune(next);
    setSavedText(writeSidTune(next));
    selectStart(next);
    setImportError(null);
    setStatus(loadedProject ? 'Loaded from project' : 'Blank tune ready');
  }, [loadedProject, preview, selectStart]);

  useEffect(() => {
    if (!props.isOpen) preview.stop();
  }, [props.isOpen, preview]);

  const dirty = savedText === null || writeSidTune(tune) !== savedText;

  const pattern = patternById(tune, selectedPattern) ?? tune.patterns[0];
  const instrument = instrumentById(tune, selectedInstrument);
  const cell: SidCell = pattern.rows[cellPlace.row]?.[cellPlace.voice] ?? pattern.rows[0]?.[0] ?? { note: null, instrument: 1, effect: '' };
  const size = useMemo(() => estimatePlayerSize(tune), [tune]);
  const trackerFormat = useMemo(() => sidTrackerFormat(tune), [tune.clock, tune.tuningCents, tune.instruments]);

  const apply = (edit: Edit) => {
    if (edit.tune !== tune) change(edit.tune);
    if (edit.message) setStatus(edit.message);
  };
  const applyPattern = (edit: PatternEdit) => {
    apply(edit);
    setSelectedPattern(edit.selected);
  };
  const changeInstrument = (next: SidInstrument) => change((current) => updateInstrument(current, next.id, () => next));

  // ---- Opening and importing -----------------------------------------------------------------

  const importFile = async (name: string, bytes: Uint8Array) => {
    if (tuneFileKind(name) !== null && props.onConfirmDiscard && !(await props.onConfirmDiscard())) return;
    if (tuneFileKind(name) === 'sid') {
      setStatus(readingSidMessage(name));
      await afterPaint();
    }
    const result = await importTuneFile(name, bytes, readSid);
    if (!result.ok) {
      setImportError({ file: result.file, message: result.error });
      setStatus(result.message);
      return;
    }
    preview.stop();
    props.onImportAsNew?.(sidTuneToJson(result.tune));
    replaceTune(result.tune);
    setSavedText(null);
    selectStart(result.tune);
    setSideTab('instrument');
    setImportError(null);
    setStatus(result.message);
  };

  const importPicked = async (file: File) => importFile(file.name, new Uint8Array(await file.arrayBuffer()));

  const openPicker = (accept: string) => {
    setImportMenu(false);
    if (!picker.current) return;
    picker.current.accept = accept;
    picker.current.value = '';
    picker.current.click();
  };

  useEffect(() => {
    if (!dropRequest || handledDrops.current.has(dropRequest.id)) return;
    handledDrops.current.add(dropRequest.id);
    void importFile(dropRequest.name, dropRequest.bytes);
    // Each request is imported once, whatever else changed since.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [dropRequest]);

  const dropFiles = async (files: File[]) => {
    const picked = pickDroppedTune(files);
    if ('message' in picked) setStatus(picked.message);
    else await importPicked(picked.file);
  };

  // ---- New, Clear, Save ----------------------------------------------------------------------

  const submitNew = async () => {
    if (!newDialog || !props.onCreateMusic) return;
    const name = checkedMusicName(newDialog.name);
    if (name === null) {
      setNewDialog({ ...newDialog, error: MUSIC_NAME_ERROR });
      return;
    }
    // The host asks for a loaded tune; a tune begun here is asked about here.
    if (loadedProject === null && props.onConfirmDiscard && !(await props.onConfirmDiscard())) return;
    if (await props.onCreateMusic(name)) {
      setNewTuneName(name);
      setNewDialog(null);
    }
  };

  const clear = () => {
    setClearDialog(false);
    preview.stop();
    const next = clearTune(tune, createDefaultTune());
    change(next);
    selectStart(next);
    setStatus(clearedMessage(tune, Boolean(props.onSaveProject)));
  };

  const save = async (): Promise<boolean> => {
    const text = writeSidTune(tune);
    if (!props.onSaveProject) {
      downloadText(downloadFileName(tune), text);
      setSavedText(text);
      setStatus('SID music project downloaded');
      return false;
    }
    const path = await props.onSaveProject(sidTuneToJson(tune));
    if (path) {
      setSavedText(text);
      setStatus(`Saved ${fileNameOfPath(path)}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save);

  // ---- Export --------------------------------------------------------------------------------

  const exportText = async (name: string, text: string): Promise<boolean> => {
    if (!props.onExportInclude) {
      downloadText(name, text, 'text/plain');
      setStatus(`Downloaded ${name}`);
      return true;
    }
    const path = await props.onExportInclude(name, text);
    if (path) setStatus(`Created ${fileNameOfPath(path)} in the project src folder`);
    return path !== null;
  };

  const runExport = async (exact: boolean) => {
    if (!exportDialog) return;
    const name = checkedIncludeName(exportDialog.name);
    if (name === null) {
      setExportDialog({ ...exportDialog, error: INCLUDE_NAME_ERROR });
      return;
    }
    let text: string;
    try {
      text = exact && tune.stream ? exactPlayerText({ name: tune.name, stream: tune.stream }) : generateSidPlayerInclude(tune, name);
    } catch (error) {
      setExportDialog({ ...exportDialog, error: error instanceof Error ? error.message : String(error) });
      return;
    }
    setExportDialog({ ...exportDialog, busy: true, error: null });
    const done = await exportText(exact && tune.stream ? exactPlayerFileName(name) : name, text);
    setExportDialog((current) => (done ? null : current && { ...current, busy: false }));
  };

  // ---- Preview -------------------------------------------------------------------------------

  const playSong = () => {
    if (previewState.state === 'song-playing') preview.pause();
    else if (previewState.state === 'song-paused') void preview.resume();
    else void preview.playSong(tune);
  };

  const playPattern = (id: number) => {
    if (previewState.state === 'pattern-playing' && previewState.patternId === id) preview.stop();
    else void preview.playPattern(tune, id);
  };

  const toggleVoice = (voice: number) => {
    const voiceEnabled = tune.voiceEnabled.map((enabled, at) => (at === voice ? !enabled : enabled)) as SidTune['voiceEnabled'];
    const next = { ...tune, voiceEnabled };
    change(next);
    void preview.voiceToggled(next, voice, voiceEnabled[voice]);
  };

  // Following the song shows the pattern that plays.
  const playingPatternId = previewState.state === 'song-playing' ? previewState.playhead?.patternId : undefined;
  useEffect(() => {
    if (follow && playingPatternId !== undefined && playingPatternId !== selectedPattern) setSelectedPattern(playingPatternId);
  }, [follow, playingPatternId, selectedPattern]);

  const playingRow = previewState.playhead && previewState.playhead.patternId === pattern.id ? previewState.playhead.rowIndex : null;
  const songButton = previewState.state === 'song-playing' ? '❚❚ Pause' : '▶ Play song';

  return (
    <section
      className="workshop sid-workshop"
      aria-label="SID Music Workshop"
      data-testid="workshop-sidMusic"
      data-drop-zone="sid-workshop"
      onDragOver={(event) => event.preventDefault()}
      onDrop={(event) => {
        if (event.dataTransfer.files.length === 0) return;
        event.preventDefault();
        void dropFiles([...event.dataTransfer.files]);
      }}
    >
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Commodore 64</span>
          <h2>
            SID Music Workshop <span className="workshop-file">{loadedFileName ?? 'Unsaved tune'}</span>
          </h2>
          <p className="muted">Three voices of the C64's sound chip: type notes and effects, arrange patterns, shape patches, play and export a player include.</p>
        </div>
        <div className="workshop-actions">
          {props.onCreateMusic && (
            <button type="button" className="button" onClick={() => setNewDialog({ name: newTuneName, error: '' })}>
              New tune
            </button>
          )}
          <button type="button" className="button" onClick={() => setClearDialog(true)}>
            Clear tune
          </button>
          <button type="button" className="button" onClick={() => openPicker(PICKER_KINDS.open)}>
            Open tune
          </button>
          <span className="sid-menu">
            <button type="button" className="button" aria-haspopup="menu" aria-expanded={importMenu} onClick={() => setImportMenu(!importMenu)}>
              Import music ▾
            </button>
            {importMenu && (
              <span className="sid-menu-items" role="menu">
                <button type="button" role="menuitem" onClick={() => openPicker(PICKER_KINDS.sng)}>
                  GoatTracker SNG <span className="muted">.sng</span>
                </button>
                <button type="button" role="menuitem" onClick={() => openPicker(PICKER_KINDS.midi)}>
                  MIDI <span className="muted">.mid/.midi</span>
                </button>
                <button type="button" role="menuitem" onClick={() => openPicker(PICKER_KINDS.sid)}>
                  SID file <span className="muted">.sid (PSID)</span>
                </button>
              </span>
            )}
          </span>
          <button type="button" className="button" onClick={() => void save()}>
            Save tune
          </button>
          <UndoRedoButtons edits={edits} />
          <button type="button" className="button" onClick={() => setSideTab('guide')}>
            Read guide
          </button>
          <button type="button" className="button" onClick={() => setExportDialog({ name: proposedIncludeName(loadedFileName, tune.name), error: null, busy: false })}>
            Export .cbi include
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
        <input
          ref={picker}
          type="file"
          hidden
          data-testid="sid-file-picker"
          onChange={(event) => {
            const file = event.target.files?.[0];
            if (file) void importPicked(file);
          }}
        />
      </header>
      {importError && (
        <div className="sid-banner" role="alert">
          <span>
            Could not read {importError.file}: {importError.message}
          </span>
          <button type="button" className="button" onClick={() => setImportError(null)}>
            Dismiss
          </button>
        </div>
      )}
      <div className="sid-body">
        <aside className="sid-left">
          <h3>Song order</h3>
          <ol className="sid-order" aria-label="Song order">
            {tune.order.map((id, position) => {
              const entry = patternById(tune, id);
              const playing = previewState.state === 'pattern-playing' && previewState.patternId === id;
              return (
                <li key={position} className={id === pattern.id ? 'is-selected' : ''}>
                  <button type="button" className="sid-order-entry" onClick={() => setSelectedPattern(id)}>
                    {orderEntryLabel(position, id)} <span className="muted">{entry?.name}</span>
                  </button>
                  <button type="button" className="button" aria-label={`${playing ? 'Stop' : 'Play'} pattern ${hex2(id)}`} onClick={() => playPattern(id)}>
                    {playing ? '■' : '▶'}
                  </button>
                </li>
              );
            })}
          </ol>
          <div className="workshop-tools">
            <button type="button" className="button" onClick={() => applyPattern(addPattern(tune, pattern.id))}>
              <PlusSign /> Pattern
            </button>
            <button type="button" className="button" onClick={() => applyPattern(duplicatePattern(tune, pattern.id))}>
              Duplicate
            </button>
            <button type="button" className="button" onClick={() => applyPattern(removePattern(tune, pattern.id))}>
              Remove
            </button>
            <button type="button" className="button" onClick={() => apply(movePattern(tune, pattern.id, -1))}>
              ↑ Up
            </button>
            <button type="button" className="button" onClick={() => apply(movePattern(tune, pattern.id, 1))}>
              ↓ Down
            </button>
          </div>
          <h3>Instruments</h3>
          <ul className="sid-instruments" aria-label="Instruments">
            {tune.instruments.map((item) => (
              <li key={item.id} className={item.id === instrument.id ? 'is-selected' : ''}>
                <button type="button" className="sid-order-entry" onClick={() => setSelectedInstrument(item.id)}>
                  {hex2(item.id)} {item.name}
                </button>
                <button type="button" className="button" aria-label={`Audition ${item.name}`} onClick={() => void preview.audition(tune, item, auditionNote)}>
                  ♪
                </button>
              </li>
            ))}
          </ul>
          <label className="field-title">
            Audition note
            <CommitField className="text-input" value={auditionNote} commit={(text) => setAuditionNote(text.trim().toUpperCase())} />
          </label>
          <div className="workshop-tools">
            <button
              type="button"
              className="button"
              onClick={() => {
                const edit = addInstrument(tune, instrument.id);
                apply(edit);
                setSelectedInstrument(edit.selected);
              }}
            >
              <PlusSign /> Instrument
            </button>
            <button
              type="button"
              className="button"
              onClick={() => {
                setClipboard(instrumentSetup(instrument));
                setStatus(`Copied setup from ${instrument.name}`);
              }}
            >
              Copy instrument setup
            </button>
            <button type="button" className="button" disabled={!clipboard} onClick={() => clipboard && apply(pasteInstrumentSetup(tune, instrument.id, clipboard))}>
              Paste instrument setup
            </button>
          </div>
          <h3>Tune</h3>
          <label className="field-title">
            Name
            <CommitField className="text-input" aria-label="Tune name" value={tune.name} commit={(name) => change({ ...tune, name })} />
          </label>
          <label className="field-title">
            Author
            <CommitField className="text-input" aria-label="Author" placeholder="Optional" value={tune.author} commit={(author) => change({ ...tune, author })} />
          </label>
          <div className="sid-field-row">
            <label className="field-title">
              BPM
              <NumberField className="text-input" aria-label="BPM" value={tune.bpm} min={30} max={300} onValue={(bpm) => change({ ...tune, bpm })} />
            </label>
            <label className="field-title">
              Speed
              <NumberField className="text-input" aria-label="Speed" value={tune.speed} min={1} max={16} onValue={(speed) => change({ ...tune, speed })} />
            </label>
            <label className="field-title">
              Detune
              <NumberField className="text-input" aria-label="Detune" value={tune.tuningCents ?? 0} min={-100} max={100} onValue={(cents) => change(withTuning(tune, cents))} />
            </label>
          </div>
          <label>
            <input type="checkbox" checked={tune.loop} onChange={(event) => change({ ...tune, loop: event.target.checked })} /> Playback loop
          </label>
          <p className="field-help" data-testid="sid-memory">
            Memory: {memoryStripText(size)}
          </p>
        </aside>
        <div className="sid-centre">
          <div className="sid-transport">
            <button type="button" className="button primary" onClick={playSong}>
              {songButton}
            </button>
            <button type="button" className="button" disabled={previewState.state === 'stopped'} onClick={() => preview.stop()}>
              ■ Stop
            </button>
            {[0, 1, 2].map((voice) => (
              <label key={voice}>
                <input type="checkbox" checked={tune.voiceEnabled[voice]} onChange={() => toggleVoice(voice)} /> Voice {voice + 1}
              </label>
            ))}
            <label>
              Volume
              <input
                type="range"
                min={0}
                max={1}
                step={0.05}
                value={volume}
                onChange={(event) => {
                  setVolume(Number(event.target.value));
                  preview.setVolume(Number(event.target.value));
                }}
              />
            </label>
            <span className="muted" data-testid="sid-transport-status">
              {previewState.state === 'rendering' && previewState.progress ? previewState.progress : transportStatus(previewState, tune, pattern.id)}
            </span>
          </div>
          <div className="sid-pattern-head">
            <strong>Pattern {hex2(pattern.id)}</strong>
            <CommitField className="text-input" aria-label="Name this pattern" placeholder="Name this pattern" value={pattern.name} commit={(name) => change(renamePattern(tune, pattern.id, name))} />
            <label>
              <input type="checkbox" checked={isPatternEnabled(tune, pattern.id)} onChange={() => apply(togglePatternEnabled(tune, pattern.id))} /> In playback
            </label>
          </div>
          <p className="workshop-status sid-status" role="status" data-testid="sid-status">
            {status}
          </p>
          <TrackerGrid
            label={`${pattern.name} rows`}
            rows={pattern.rows}
            channelNames={['Voice 1', 'Voice 2', 'Voice 3']}
            channelMuted={tune.voiceEnabled.map((enabled) => !enabled)}
            format={trackerFormat}
            clipboardKey="sid-music"
            instrument={instrument.id}
            playingRow={playingRow}
            fieldLabel={(row, voice, column) => `Row ${hex2(row)} voice ${voice + 1} ${column}`}
            history={edits.history}
            isOpen={Boolean(props.isOpen)}
            onEdit={(rows) => change((current) => setPatternRows(current, pattern.id, rows))}
            onMessage={setStatus}
            onCursor={(place, selectedCell) => {
              setCellPlace({ row: place.row, voice: place.channel });
              if (selectedCell.note !== null) setSelectedInstrument(selectedCell.instrument);
            }}
            onAudition={(midi, id) => void preview.audition(tune, instrumentById(tune, id), noteName(midi))}
            onPlayFrom={(row) => void preview.playPattern(tune, pattern.id, row * rowSeconds(tune))}
            follow={follow}
            onFollowChange={setFollow}
          />
        </div>
        <aside className="sid-side">
          <div className="sid-tabs" role="tablist">
            {(
              [
                ['instrument', 'Instrument'],
                ['chip', 'SID chip'],
                ['guide', 'Craft'],
              ] as const
            ).map(([tab, label]) => (
              <button key={tab} type="button" role="tab" aria-selected={sideTab === tab} className={`button${sideTab === tab ? ' is-active' : ''}`} onClick={() => setSideTab(tab)}>
                {label}
              </button>
            ))}
          </div>
          {sideTab === 'instrument' && <SidInstrumentEditor tune={tune} instrument={instrument} onChange={changeInstrument} />}
          {sideTab === 'chip' && <SidChipPanel tune={tune} voice={cellPlace.voice} cell={cell} onChange={change} />}
          {sideTab === 'guide' && (
            <div className="sid-guide">
              <p>Notes are typed as C-4, C#4 or c4; OFF releases the voice. An instrument number picks the patch; effects are A (arpeggio), V (vibrato), U and D (slides) and F (filter) with two digits.</p>
              <p>Each row lasts the tune's speed in frames. A pattern plays in the song when it is in the order and included in playback.</p>
              <p>Export writes a player include: call SIDM_INIT once, then SIDM_TICK once a frame. A tune imported from a .sid file can also export its exact player.</p>
              <TrackerKeysHelp />
            </div>
          )}
        </aside>
      </div>
      {newDialog && (
        <div className="modal-backdrop">
          <form
            className="asset-dialog"
            role="dialog"
            aria-modal="true"
            aria-label="New SID tune"
            onSubmit={(event) => {
              event.preventDefault();
              void submitNew();
            }}
          >
            <span className="eyebrow">SID Music Workshop</span>
            <h2>New SID tune</h2>
            <label className="field-title">
              Music name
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
                Create tune
              </button>
            </div>
          </form>
        </div>
      )}
      {clearDialog && (
        <div className="modal-backdrop">
          <div className="asset-dialog" role="dialog" aria-modal="true" aria-label="Clear this tune?">
            <h2>Clear this tune?</h2>
            <p className="muted">The patterns and instruments go; the name and author stay.</p>
            <div className="asset-dialog-buttons">
              <button type="button" className="button" onClick={() => setClearDialog(false)}>
                Cancel
              </button>
              <button type="button" className="button primary" onClick={clear}>
                Clear tune
              </button>
            </div>
          </div>
        </div>
      )}
      {exportDialog && (
        <SidExportDialog
          tune={tune}
          name={exportDialog.name}
          error={exportDialog.error}
          busy={exportDialog.busy}
          onNameChange={(name) => setExportDialog({ ...exportDialog, name, error: null })}
          onLoadExportNames={props.onLoadExportNames}
          onCreate={() => void runExport(false)}
          onExportExact={() => void runExport(true)}
          onCancel={() => setExportDialog(null)}
        />
      )}
    </section>
  );
}
