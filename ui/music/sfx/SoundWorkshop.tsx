// The Sound Editor: starter sounds, the step strip, the step and chip settings, the preview,
// the generated sequence and the SFX player export. Loaded as its own chunk the first time
// it opens; the rules live in the pure sfx-* modules beside it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useUndoableState } from '../../common/use-undoable-state';
import { UndoRedoButtons } from '../../common/UndoRedoButtons';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { downloadText } from '../../common/download';
import { includeNameRuleB } from '../../assets/frame/include-names';
import type { ExportSource, WorkshopProps } from '../../assets/frame/workshop-contract';
import '../../assets/frame/workshops.css';
import { useWavPreview } from '../audio/use-wav-preview';
import { FILTER_MODES, WAVEFORM_CHOICES, parseWaveform, type FilterMode } from '../sid/sid-vocabulary';
import type { SidInstrument } from '../sid/sid-tune';
import { readSound, withWorkshopTarget, writeSound } from './sfx-format';
import {
  addStep,
  applyStarter,
  checkNewSoundName,
  editSound,
  editStep,
  newSound,
  removeStep,
  selectStep,
  sfxTargetOf,
  SFX_CHANNELS,
  soundDownloadName,
  soundExtension,
  SOUND_NAME_REFUSAL,
  STARTER_SOUNDS,
  totalDurationMs,
  type SfxStep,
  type SoundProject,
} from './sfx-model';
import { sfxPlayerText } from './sfx-player';
import { CHIP_LABELS, previewSeconds, renderSfxWav } from './sfx-preview';
import { generatedSequence } from './sfx-sequence';
import { StepDrawings } from './StepDrawings';
import './sound-workshop.css';
import { PlusSign } from '../../common/icons';
import { askConfirm } from '../../common/ask-dialog';
import { useWorkshopStatus } from '../../assets/frame/use-workshop-status';

const IDLE_STATUS = 'Select a step, shape it, then audition the full effect';

function NumberField({ label, value, min, max, step = 1, onChange }: { label: string; value: number; min: number; max: number; step?: number; onChange(value: number): void }) {
  return (
    <label className="field-title">
      {label}
      <input
        className="text-input"
        type="number"
        aria-label={label}
        value={Number.isFinite(value) ? value : 0}
        min={min}
        max={max}
        step={step}
        onChange={(event) => {
          const next = Number(event.target.value);
          if (event.target.value !== '' && Number.isFinite(next)) onChange(Math.min(max, Math.max(min, next)));
        }}
      />
    </label>
  );
}

function Check({ label, checked, onChange }: { label: string; checked: boolean; onChange(value: boolean): void }) {
  return (
    <label className="field-title">
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} /> {label}
    </label>
  );
}

/** "0, -5, 12" as offsets clamped to -24..24; anything unreadable is skipped. */
function parseArpeggio(text: string): number[] {
  const offsets = text
    .split(',')
    .map((part) => Number.parseInt(part.trim(), 10))
    .filter((value) => Number.isFinite(value))
    .map((value) => Math.min(24, Math.max(-24, value)));
  return offsets.length > 0 ? offsets : [0];
}

interface ExportState {
  name: string;
  sources: ExportSource<SoundProject>[] | null;
  selected: string[];
  error: string | null;
  busy: boolean;
}

export default function SoundWorkshop(props: WorkshopProps<SoundProject>) {
  const { loadedProject, loadedFileName, onStatusChange } = props;
  const target = sfxTargetOf(props.workshopTarget ?? loadedProject?.apiTarget ?? 'nes');
  const fresh = () => (loadedProject ? withWorkshopTarget(loadedProject, target) : newSound(target));
  const { value: sound, change, replace: replaceSound, setQuietly: setSound, edits } = useUndoableState<SoundProject>(fresh, props.editHistory, Boolean(props.isOpen));
  const [selected, setSelected] = useState(0);
  const [savedJson, setSavedJson] = useState(() => writeSound(fresh()));
  const [status, setStatus] = useState('');
  const [fileName, setFileName] = useState<string | null>(loadedFileName ?? null);
  const [newDialog, setNewDialog] = useState<{ name: string; error: string } | null>(null);
  const [exportState, setExportState] = useState<ExportState | null>(null);
  const preview = useWavPreview();
  const openInput = useRef<HTMLInputElement>(null);
  const firstLoad = useRef(true);

  // A new loaded value (null included) or another machine replaces the editing state.
  useEffect(() => {
    if (firstLoad.current) {
      firstLoad.current = false;
      return;
    }
    const next = fresh();
    replaceSound(next);
    setSelected(0);
    setSavedJson(writeSound(next));
    setFileName(loadedFileName ?? null);
    preview.stop();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject, target]);

  const dirty = writeSound(sound) !== savedJson;

  const index = Math.min(selected, sound.steps.length - 1);
  const step = sound.steps[index];
  const sequence = useMemo(() => generatedSequence(sound).join('\n'), [sound]);
  const chip = CHIP_LABELS[target];
  const extension = soundExtension(target);

  const changeStep = (fields: Partial<SfxStep>) => change((current) => editStep(current, index, fields));
  const changeInstrument = (fields: Partial<SidInstrument>) =>
    change((current) => editSound(current, { sid: { ...current.sid, instrument: { ...current.sid.instrument, ...fields } } }));

  const playSound = async (item: SoundProject, label: string) => {
    if (!preview.available) {
      setStatus('Audio preview is not available in this runtime');
      return;
    }
    let wav: Uint8Array;
    try {
      wav = renderSfxWav(item);
    } catch (error) {
      setStatus(`Audio preview could not be rendered — ${String(error instanceof Error ? error.message : error)}`);
      return;
    }
    try {
      await preview.play(label, wav, previewSeconds(item));
    } catch (error) {
      setStatus(`Audio preview could not start — ${String(error instanceof Error ? error.message : error)}`);
    }
  };

  /** True when nothing unsaved would be lost, or the user agreed. */
  const mayDiscard = async () => !dirty || (props.onConfirmDiscard ? props.onConfirmDiscard() : askConfirm('Sound Editor has unsaved changes. Discard them?', 'Discard'));

  const openFile = async (file: File) => {
    if (!(await mayDiscard())) return;
    try {
      const next = withWorkshopTarget(readSound(await file.text()), target);
      replaceSound(next);
      setSelected(0);
      setSavedJson(writeSound(next));
      setFileName(file.name);
      setStatus(`Loaded ${file.name}`);
    } catch (error) {
      setStatus(`Could not load sound: ${error instanceof Error ? error.message : String(error)}`);
    }
  };

  const save = async (): Promise<boolean> => {
    const asset = { ...sound, apiTarget: target };
    if (!props.onSaveProject) {
      downloadText(soundDownloadName(asset), writeSound(asset));
      setSavedJson(writeSound(asset));
      setStatus('Sound project downloaded');
      return false;
    }
    const path = await props.onSaveProject(asset);
    if (path) {
      const file = path.split(/[\\/]/).pop() ?? path;
      setSavedJson(writeSound(asset));
      setFileName(file);
      setStatus(`Saved ${file}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save);

  const submitNew = async () => {
    if (!newDialog || !props.onCreateSound) return;
    const name = checkNewSoundName(newDialog.name);
    if (name === null) {
      setNewDialog({ ...newDialog, error: SOUND_NAME_REFUSAL });
      return;
    }
    // The host asks about a loaded sound's edits; a sound never saved is only lost here.
    if (loadedProject === null && !(await mayDiscard())) return;
    if (await props.onCreateSound(name)) setNewDialog(null);
  };

  const existing = useExistingIncludes(exportState !== null, props.onLoadExportNames);

  const openExport = async () => {
    setExportState({ name: 'sfx_player', sources: null, selected: [], error: null, busy: false });
    let sources: ExportSource<SoundProject>[];
    try {
      const loaded = props.onLoadExportSources ? ((await props.onLoadExportSources(sound)) as ExportSource<SoundProject>[]) : [{ id: 'current', name: fileName ?? 'sound', project: sound }];
      sources = loaded.filter((source) => source.project === sound || source.project.apiTarget === target);
    } catch (error) {
      setExportState((current) => current && { ...current, sources: [], error: `Could not load sounds for export: ${String(error)}` });
      return;
    }
    setExportState((current) => current && { ...current, sources, selected: sources.map((source) => source.id) });
  };

  const submitExport = async () => {
    if (!exportState?.sources) return;
    const name = includeNameRuleB(exportState.name);
    if (name === null) {
      setExportState({ ...exportState, error: 'Enter a valid include name without folder traversal.' });
      return;
    }
    const chosen = exportState.sources.filter((source) => exportState.selected.includes(source.id)).map((source) => source.project);
    if (chosen.length === 0) {
      setExportState({ ...exportState, error: 'Select at least one sound to export.' });
      return;
    }
    let text: string;
    try {
      text = sfxPlayerText(chosen);
    } catch (error) {
      setExportState({ ...exportState, error: `Could not generate SFX player: ${error instanceof Error ? error.message : String(error)}` });
      return;
    }
    if (!props.onExportInclude) {
      downloadText(name, text, 'text/plain');
      setStatus(`Created ${name}`);
      setExportState(null);
      return;
    }
    setExportState({ ...exportState, busy: true, error: null });
    const path = await props.onExportInclude(name, text);
    if (path) {
      setStatus(`Created ${path.split(/[\\/]/).pop()}`);
      setExportState(null);
    } else setExportState((current) => current && { ...current, busy: false });
  };

  const tone = target === 'nes' || target === 'atari7800';
  const instrument = sound.sid.instrument;
  const playingText = preview.playing ? `Playing ${chip} preview` : IDLE_STATUS;

  return (
    <section className="workshop sound-workshop" aria-label="Sound Editor" data-testid="workshop-sound">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · {chip}</span>
          <h2>
            Sound Editor <span className="workshop-file">{fileName ?? 'Unsaved sound'}</span>
          </h2>
          <p className="muted">A game sound as a row of pitch sweeps, played in software and exported as an SFX player include.</p>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" disabled={!props.onCreateSound} onClick={() => setNewDialog({ name: `sound.${extension}`, error: '' })}>
            New sound
          </button>
          <button type="button" className="button" onClick={() => openInput.current?.click()}>
            Open sound
          </button>
          <input
            ref={openInput}
            type="file"
            accept=".json"
            hidden
            data-testid="sound-open-input"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) void openFile(file);
            }}
          />
          <button type="button" className="button" onClick={() => void save()}>
            Save sound
          </button>
          <UndoRedoButtons edits={edits} />
          <button type="button" className="button" onClick={() => void openExport()}>
            Export SFX player
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
      </header>
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>Starters</h3>
          <div className="sound-starters">
            {STARTER_SOUNDS.map((starter) => (
              <button
                key={starter.id}
                type="button"
                className={`button${sound.preset === starter.label ? ' is-active' : ''}`}
                onClick={() => {
                  const next = applyStarter(sound, starter);
                  change(next);
                  setSelected(0);
                  void playSound(next, 'sound');
                }}
              >
                {starter.label}
                <small>{starter.hint}</small>
              </button>
            ))}
          </div>
          <h3>SEQUENCE</h3>
          <div className="sound-steps" role="listbox" aria-label="Steps">
            {sound.steps.map((item, at) => (
              <button
                key={at}
                type="button"
                role="option"
                aria-selected={at === index}
                className={`button${at === index ? ' is-active' : ''}`}
                onClick={() => {
                  setSelected(at);
                  setSound((current) => selectStep(current, at));
                }}
              >
                {at + 1} · {Math.round(item.durationMs)} ms
              </button>
            ))}
          </div>
          <div className="workshop-tools">
            <button
              type="button"
              className="button"
              aria-label="Add step"
              onClick={() => {
                const added = addStep(sound, index);
                change(added.sound);
                setSelected(added.selected);
              }}
            >
              <PlusSign />
            </button>
            <button
              type="button"
              className="button"
              disabled={sound.steps.length <= 1}
              onClick={() => {
                const removed = removeStep(sound, index);
                change(removed.sound);
                setSelected(removed.selected);
              }}
            >
              Remove
            </button>
          </div>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{extension}</strong>
            <span className="muted" data-testid="sound-total">
              {(totalDurationMs(sound) / 1000).toFixed(2)} s · {sound.steps.length} step{sound.steps.length === 1 ? '' : 's'}
            </span>
            <span className="muted">{sound.preset}</span>
          </div>
          <div className="workshop-tools">
            <button type="button" className="button" disabled={preview.playing !== null} onClick={() => void playSound(sound, 'sound')}>
              ▶ Play
            </button>
            <button type="button" className="button" disabled={preview.playing === null} onClick={preview.stop}>
              ■ Stop
            </button>
          </div>
          <p className="workshop-statusline" data-testid="sound-preview-status">
            {playingText}
          </p>
          <label className="field-title">
            Sound name
            <input className="text-input" aria-label="Sound name" value={sound.name} onChange={(event) => change(editSound(sound, { name: event.target.value }), 'name')} />
          </label>
          <h3>Step {index + 1}</h3>
          <div className="sound-fields">
            <NumberField label="Duration (ms)" value={step.durationMs} min={1} max={10000} onChange={(durationMs) => changeStep({ durationMs })} />
            <NumberField label="Start Hz" value={step.startHz} min={1} max={20000} onChange={(startHz) => changeStep({ startHz })} />
            <NumberField label="End Hz" value={step.endHz} min={1} max={20000} onChange={(endHz) => changeStep({ endHz })} />
            <NumberField label="Volume" value={step.volume} min={0} max={1} step={0.01} onChange={(volume) => changeStep({ volume })} />
            {tone && (
              <label className="field-title">
                Channel
                <select className="text-input" value={step.channel} onChange={(event) => changeStep({ channel: event.target.value as SfxStep['channel'] })}>
                  {SFX_CHANNELS.map((channel) => (
                    <option key={channel} value={channel}>
                      {channel}
                    </option>
                  ))}
                </select>
              </label>
            )}
            {tone && (step.channel === 'pulse1' || step.channel === 'pulse2') && (
              <NumberField label="Duty" value={step.duty} min={0} max={1} step={0.125} onChange={(duty) => changeStep({ duty })} />
            )}
            {tone && step.channel === 'noise' && (
              <label className="field-title">
                Noise mode
                <select className="text-input" value={step.noiseMode} onChange={(event) => changeStep({ noiseMode: event.target.value as SfxStep['noiseMode'] })}>
                  <option value="white">white</option>
                  <option value="periodic">periodic</option>
                </select>
              </label>
            )}
          </div>
          <StepDrawings sound={sound} step={step} />
          {target === 'amiga' && (
            <div className="sound-fields">
              <label className="field-title">
                Paula voice
                <select className="text-input" value={sound.amiga.voice} onChange={(event) => change(editSound(sound, { amiga: { ...sound.amiga, voice: Number(event.target.value) } }))}>
                  {[0, 1, 2, 3].map((voice) => (
                    <option key={voice} value={voice}>
                      {voice + 1}
                    </option>
                  ))}
                </select>
              </label>
              <label className="field-title">
                Clock
                <select className="text-input" value={sound.amiga.clock} onChange={(event) => change(editSound(sound, { amiga: { ...sound.amiga, clock: event.target.value as 'pal' | 'ntsc' } }))}>
                  <option value="pal">PAL · 3546895 Hz</option>
                  <option value="ntsc">NTSC · 3579545 Hz</option>
                </select>
              </label>
              <NumberField label="Master level" value={sound.amiga.masterVolume} min={0} max={64} onChange={(masterVolume) => change(editSound(sound, { amiga: { ...sound.amiga, masterVolume } }))} />
            </div>
          )}
          {target === 'c64' && (
            <>
              <div className="sound-fields">
                <label className="field-title">
                  SID voice
                  <select className="text-input" value={sound.sid.voice} onChange={(event) => change(editSound(sound, { sid: { ...sound.sid, voice: Number(event.target.value) } }))}>
                    {[0, 1, 2].map((voice) => (
                      <option key={voice} value={voice}>
                        {voice + 1}
                      </option>
                    ))}
                  </select>
                </label>
                <label className="field-title">
                  Model
                  <select className="text-input" value={sound.sid.model} onChange={(event) => change(editSound(sound, { sid: { ...sound.sid, model: event.target.value as '6581' | '8580' } }))}>
                    <option value="6581">6581</option>
                    <option value="8580">8580</option>
                  </select>
                </label>
                <label className="field-title">
                  Clock
                  <select className="text-input" value={sound.sid.clock} onChange={(event) => change(editSound(sound, { sid: { ...sound.sid, clock: event.target.value as 'pal' | 'ntsc' } }))}>
                    <option value="pal">PAL</option>
                    <option value="ntsc">NTSC</option>
                  </select>
                </label>
                <NumberField label="Master volume" value={sound.sid.masterVolume} min={0} max={15} onChange={(masterVolume) => change(editSound(sound, { sid: { ...sound.sid, masterVolume } }))} />
                <label className="field-title">
                  Filter
                  <select className="text-input" value={sound.sid.filter.mode} onChange={(event) => change(editSound(sound, { sid: { ...sound.sid, filter: { ...sound.sid.filter, mode: event.target.value as FilterMode } } }))}>
                    {FILTER_MODES.map((mode) => (
                      <option key={mode.mode} value={mode.mode}>
                        {mode.label}
                      </option>
                    ))}
                  </select>
                </label>
                <NumberField label="Cutoff" value={sound.sid.filter.cutoff} min={0} max={2047} onChange={(cutoff) => change(editSound(sound, { sid: { ...sound.sid, filter: { ...sound.sid.filter, cutoff } } }))} />
                <NumberField label="Resonance" value={sound.sid.filter.resonance} min={0} max={15} onChange={(resonance) => change(editSound(sound, { sid: { ...sound.sid, filter: { ...sound.sid.filter, resonance } } }))} />
              </div>
              <h3>Patch · {instrument.name}</h3>
              <div className="sound-fields">
                <label className="field-title">
                  Waveform
                  <select className="text-input" value={instrument.waveform} onChange={(event) => changeInstrument({ waveform: event.target.value })}>
                    {WAVEFORM_CHOICES.map((waveform) => (
                      <option key={waveform} value={waveform}>
                        {waveform}
                      </option>
                    ))}
                  </select>
                </label>
                <NumberField label="Attack" value={instrument.attack} min={0} max={15} onChange={(attack) => changeInstrument({ attack })} />
                <NumberField label="Decay" value={instrument.decay} min={0} max={15} onChange={(decay) => changeInstrument({ decay })} />
                <NumberField label="Sustain" value={instrument.sustain} min={0} max={15} onChange={(sustain) => changeInstrument({ sustain })} />
                <NumberField label="Release" value={instrument.release} min={0} max={15} onChange={(release) => changeInstrument({ release })} />
                <NumberField label="Gate frames" value={instrument.gateTicks} min={1} max={255} onChange={(gateTicks) => changeInstrument({ gateTicks })} />
                <NumberField label="Pulse width" value={instrument.pulseWidth} min={0} max={4095} onChange={(pulseWidth) => changeInstrument({ pulseWidth })} />
                <NumberField label="Pulse modulation" value={instrument.pulseModDepth} min={0} max={2047} onChange={(pulseModDepth) => changeInstrument({ pulseModDepth })} />
                <NumberField label="Modulation speed" value={instrument.pulseModSpeed} min={0} max={20} step={0.1} onChange={(pulseModSpeed) => changeInstrument({ pulseModSpeed })} />
                <label className="field-title">
                  Arpeggio
                  <input
                    className="text-input"
                    aria-label="Arpeggio"
                    defaultValue={instrument.arpeggio.join(', ')}
                    key={instrument.arpeggio.join(',')}
                    onBlur={(event) => changeInstrument({ arpeggio: parseArpeggio(event.target.value) })}
                  />
                </label>
                <NumberField label="Arpeggio rate" value={instrument.arpeggioRate} min={1} max={16} onChange={(arpeggioRate) => changeInstrument({ arpeggioRate })} />
                <NumberField label="Vibrato depth" value={instrument.vibratoDepth} min={0} max={100} onChange={(vibratoDepth) => changeInstrument({ vibratoDepth })} />
                <NumberField label="Vibrato speed" value={instrument.vibratoSpeed} min={0} max={20} step={0.1} onChange={(vibratoSpeed) => changeInstrument({ vibratoSpeed })} />
                <NumberField label="Vibrato delay" value={instrument.vibratoDelay} min={0} max={255} onChange={(vibratoDelay) => changeInstrument({ vibratoDelay })} />
                <Check label="Ring" checked={instrument.ringMod} onChange={(ringMod) => changeInstrument({ ringMod })} />
                <Check label="Sync" checked={instrument.sync} onChange={(sync) => changeInstrument({ sync })} />
                <Check label="Filtered" checked={instrument.filter} onChange={(filter) => changeInstrument({ filter })} />
              </div>
              <h3>Wave program</h3>
              {instrument.waveTable.map((wave, at) => (
                <div className="workshop-tools" key={at}>
                  <NumberField label={`Tick ${at + 1}`} value={wave.tick} min={0} max={255} onChange={(tick) => changeInstrument({ waveTable: instrument.waveTable.map((item, i) => (i === at ? { ...item, tick } : item)) })} />
                  <select
                    className="text-input"
                    aria-label={`Wave ${at + 1}`}
                    value={wave.waveform}
                    onChange={(event) => {
                      const waveform = parseWaveform(event.target.value) ?? wave.waveform;
                      changeInstrument({ waveTable: instrument.waveTable.map((item, i) => (i === at ? { ...item, waveform } : item)) });
                    }}
                  >
                    {WAVEFORM_CHOICES.map((waveform) => (
                      <option key={waveform} value={waveform}>
                        {waveform}
                      </option>
                    ))}
                  </select>
                  <button type="button" className="button" onClick={() => changeInstrument({ waveTable: instrument.waveTable.filter((_, i) => i !== at) })}>
                    Remove
                  </button>
                </div>
              ))}
              <button
                type="button"
                className="button"
                onClick={() => {
                  const last = instrument.waveTable[instrument.waveTable.length - 1];
                  changeInstrument({ waveTable: [...instrument.waveTable, { tick: last ? last.tick + 1 : 0, waveform: last ? last.waveform : instrument.waveform }] });
                }}
              >
                <PlusSign /> Wave step
              </button>
            </>
          )}
        </div>
        <aside className="workshop-inspector">
          <span className="field-title">GENERATED SEQUENCE</span>
          <pre className="sound-code" data-testid="sound-sequence">
            {sequence}
          </pre>
          <p className="workshop-status" role="status" data-testid="sound-status">
            {status}
          </p>
        </aside>
      </div>
      {newDialog && (
        <div className="modal-backdrop">
          <form
            className="asset-dialog"
            role="dialog"
            aria-modal="true"
            aria-label="New sound"
            onSubmit={(event) => {
              event.preventDefault();
              void submitNew();
            }}
          >
            <span className="eyebrow">Sound Editor</span>
            <h2>New sound</h2>
            <p className="muted">Create and save a blank game sound in the current project.</p>
            <label className="field-title">
              Sound name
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
                Create sound
              </button>
            </div>
          </form>
        </div>
      )}
      {exportState && (
        <ExportIncludeDialog
          eyebrow="Sound Editor"
          title="Export SFX player"
          text={`Write the chosen ${chip} sounds to one SFX player include in the project's src folder.`}
          name={exportState.name}
          onNameChange={(name) => setExportState({ ...exportState, name, error: null })}
          nameNote="The .cbi extension is added automatically."
          existing={existing}
          noExistingText="No existing SFX player includes"
          help="Call SFX_PLAYER_INIT once, SFX_PLAYER_UPDATE once per frame, and SFX_PLAY_{NAME} to trigger a sound."
          error={exportState.error}
          busy={exportState.busy || exportState.sources === null}
          onCancel={() => setExportState(null)}
          onExport={() => void submitExport()}
        >
          <span className="field-title">Sounds</span>
          <div className="sound-checklist">
            {exportState.sources === null && <span className="muted">Loading sounds…</span>}
            {exportState.sources?.map((source) => (
              <div className="workshop-tools" key={source.id}>
                <label>
                  <input
                    type="checkbox"
                    checked={exportState.selected.includes(source.id)}
                    onChange={(event) =>
                      setExportState({
                        ...exportState,
                        error: null,
                        selected: event.target.checked ? [...exportState.selected, source.id] : exportState.selected.filter((id) => id !== source.id),
                      })
                    }
                  />{' '}
                  {source.project.name} <span className="muted">{source.name}</span>
                </label>
                <button type="button" className="button" aria-label={`Play ${source.project.name}`} onClick={() => void playSound(source.project, source.id)}>
                  ▶
                </button>
              </div>
            ))}
          </div>
        </ExportIncludeDialog>
      )}
    </section>
  );
}
