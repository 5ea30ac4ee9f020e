// The Apple II Graphics Editor: hi-res bitmaps with an artifact-colour preview, or lo-res
// coloured cells, in frames with a placement, copied out as glimbyBASIC data text.
// Every change of the asset passes edit(), which records an undo step first.
import { PlaybackButtons } from '../../common/PlaybackButtons';
import { useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { EditHistory } from '../../common/edit-history';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import { AUTO_SAVE_FAILED_STATUS, useAutoSave } from '../../common/use-auto-save';
import { useFramePreview } from '../../common/use-frame-preview';
import { PixelGrid } from '../../common/PixelGrid';
import { PlusSign } from '../../common/icons';
import { PaletteSwatches } from '../../common/PaletteSwatches';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { downloadText } from '../../common/download';
import { clampZoom } from '../../common/zoom';
import type { WorkshopProps } from '../frame/workshop-contract';
import '../frame/workshops.css';
import '../c64-sprite/sprite-workshop.css';
import { APPLE2_PRESETS, modeLimits, presetById, readApple2Asset, serialiseApple2, type Apple2Asset } from './apple2-format';
import { apple2CellSize, createApple2DisplayCells, APPLE2_DISPLAY_COLOURS, pensOf } from './apple2-colours';
import { buildApple2Export } from './apple2-export';
import { apple2CreateOptions } from './apple2-host-format';
import {
  CUSTOM_PRESET,
  addApple2Frame,
  applyApple2Preset,
  applyApple2Size,
  clearApple2Frame,
  copyApple2Frame,
  deleteApple2Frame,
  inkCount,
  loadedApple2State,
  paintApple2,
  presetsForMode,
  screenLabel,
  setPlacement,
  type Apple2WorkshopState,
  type PlacementField,
} from './apple2-workshop-model';
import { FileOpenInput } from '../../common/FileOpenInput';
import { useWorkshopStatus } from '../frame/use-workshop-status';
import type { FitReport, RgbaImage } from '../image/fit';
import { PicturePreview } from '../image/PicturePreview';
import { usePictureImport } from '../image/use-picture-import';
import { importImageToApple2 } from './apple2-image-import';
import { PenToolButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { APPLE2_HIRES_ASPECT, APPLE2_LORES_ASPECT, apple2PictureChoices } from './apple2-image-import';

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;
const ZOOM = { min: 1, max: 8 };
const PREVIEW_INTERVAL_MS = 260;

export default function Apple2Workshop(props: WorkshopProps<Apple2Asset>) {
  const { isOpen, loadedProject, onStatusChange } = props;
  const [state, setState] = useState(() => loadedApple2State(loadedProject, loadedProject ? 'Loaded from project' : ''));
  const [shownLoad, setShownLoad] = useState(loadedProject);
  const [savedText, setSavedText] = useState(() => serialiseApple2(state.asset));
  const stateRef = useRef(state);
  stateRef.current = state;
  const commit = (next: Apple2WorkshopState) => {
    stateRef.current = next;
    setState(next);
  };
  const load = (asset: Apple2Asset | null, status: string) => {
    const current = stateRef.current;
    const next = loadedApple2State(asset, status, { zoom: current.zoom, artifact: current.artifact });
    commit(next);
    setSavedText(serialiseApple2(next.asset));
    return next;
  };
  if (shownLoad !== loadedProject) {
    setShownLoad(loadedProject);
    load(loadedProject, loadedProject ? 'Loaded from project' : '');
  }

  // Full-screen bitmaps make big snapshots; 200 steps is plenty for undo.
  const [ownHistory] = useState(() => new EditHistory(200));
  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory ?? ownHistory,
    isOpen,
    () => stateRef.current.asset,
    (asset) => {
      const current = stateRef.current;
      commit({
        ...current,
        asset,
        current: Math.min(current.current, asset.frames.length - 1),
        copyTarget: Math.min(current.copyTarget, asset.frames.length - 1),
        widthField: String(asset.width),
        heightField: String(asset.height),
      });
    },
  );
  const strokeStart = useRef<Apple2Asset | null>(null);
  // The asset as it was when the current stroke began; null between strokes.
  const [strokeBase, setStrokeBase] = useState<Apple2Asset | null>(null);
  const edit = (change: (current: Apple2WorkshopState) => Apple2WorkshopState, undoable = true) => {
    const before = stateRef.current;
    const next = change(before);
    if (undoable && next.asset !== before.asset) history.record(before.asset);
    commit(next);
  };
  const selection = usePixelSelection({
    active: isOpen,
    kind: 'apple2',
    grid: () => stateRef.current.asset.frames[stateRef.current.current].map((row) => row.slice()),
    apply: (grid, activity, record) =>
      edit((current) => ({ ...current, asset: { ...current.asset, frames: current.asset.frames.map((frame, index) => (index === current.current ? grid : frame)) }, activity }), record),
    colours: () => pensOf(stateRef.current.asset.mode).map((pen) => pen.rgb),
    report: (activity) => commit({ ...stateRef.current, activity }),
  });
  const pictureInput = useRef<HTMLInputElement>(null);
  const [pictureExport, setPictureExport] = useState(false);
  const [pictureImport, setPictureImport] = useState<{ picture: RgbaImage; report: FitReport; name: string } | null>(null);
  const pictures = usePictureImport(
    isOpen,
    (image, name) => {
      const fitted = importImageToApple2(stateRef.current.asset, image);
      setPictureImport({ picture: image, report: fitted.report, name });
      const count = fitted.asset.frames.length;
      edit((current) => ({ ...current, asset: fitted.asset, current: 0, copyTarget: 0, status: `Imported ${name} as ${count} frame${count === 1 ? '' : 's'}` }));
    },
    (message) => commit({ ...stateRef.current, status: message }),
  );

  const preview = useFramePreview(() => stateRef.current.asset.frames.length, PREVIEW_INTERVAL_MS);
  useEffect(() => {
    history.clear();
    preview.reset();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject]);

  const { asset } = state;
  // The file text of a full-screen bitmap is half a megabyte: it is made once a stroke
  // ends, and then at a lower priority than the repaint, so a pen step never waits for it.
  const settledAsset = useDeferredValue(strokeBase ?? asset);
  const text = useMemo(() => serialiseApple2(settledAsset), [settledAsset]);
  const dirty = text !== savedText && !props.onAutoSaveProject;

  // Every change, the loaded state included, is written 450 ms later.
  const autoSave = useAutoSave({
    save: props.onAutoSaveProject,
    loaded: loadedProject,
    asset: settledAsset,
    text,
    delayMs: 450,
    saveLoadedState: true,
    onSaved: (_path, saved) => setSavedText(serialiseApple2(saved)),
    onFailed: () => commit({ ...stateRef.current, status: AUTO_SAVE_FAILED_STATUS }),
  });

  const [newDialog, setNewDialog] = useState<{ preset: string } | null>(null);
  const openInput = useRef<HTMLInputElement>(null);

  const hires = asset.mode === 'HGR';
  const phase: 0 | 1 = asset.hgrPhase === 1 ? 1 : 0;
  const frame = asset.frames[state.current];
  const cellSize = apple2CellSize(asset.width, asset.height, state.zoom);
  // Each grid remembers its derived rows, so a pen step derives only the row it changed.
  const [gridDisplay] = useState(() => createApple2DisplayCells());
  const [previewDisplay] = useState(() => createApple2DisplayCells());
  const cells = useMemo(() => gridDisplay(frame, asset.mode, state.artifact, phase), [gridDisplay, frame, asset.mode, state.artifact, phase]);
  const shownPreview = asset.frames[preview.frame];
  const previewCells = useMemo(() => previewDisplay(shownPreview, asset.mode, state.artifact, phase), [previewDisplay, shownPreview, asset.mode, state.artifact, phase]);
  const previewCell = Math.min(18, Math.max(1, Math.floor(260 / asset.width)));
  const pens = pensOf(asset.mode);
  const limits = modeLimits(asset.mode);
  const modeName = hires ? 'Hi-res' : asset.mode === 'LGR_MIXED' ? 'Mixed lo-res' : 'Lo-res';
  const chosenPreset = presetById(state.preset);

  const openFile = async (file: File) => {
    const read = readApple2Asset(await file.text());
    if (!read.ok) {
      commit({ ...stateRef.current, status: `Could not load Apple II graphics asset: ${read.error}` });
      return;
    }
    preview.stop();
    history.clear();
    load(read.asset, `Loaded ${file.name}`);
  };

  const save = async (): Promise<boolean> => {
    const saving = stateRef.current.asset;
    if (!props.onSaveProject) {
      downloadText('apple2-graphics.apple2graphics.json', serialiseApple2(saving));
      commit({ ...stateRef.current, status: 'Apple II graphics asset downloaded' });
      return false;
    }
    const path = await props.onSaveProject(saving);
    if (path) {
      setSavedText(serialiseApple2(saving));
      autoSave.written(serialiseApple2(saving));
      commit({ ...stateRef.current, status: `Saved ${fileName(path)}` });
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save, autoSave);

  const exportData = () => {
    const exported = buildApple2Export(stateRef.current.asset);
    commit({ ...stateRef.current, exportText: exported, status: 'glimbyBASIC Apple II graphics export copied' });
    void navigator.clipboard?.writeText(exported).catch(() => undefined);
  };

  const placement = (field: PlacementField, label: string) => (
    <label className="field-title">
      {label}
      <input className="text-input" type="number" value={asset[field]} onChange={(event) => edit((current) => setPlacement(current, field, event.target.value))} />
    </label>
  );

  return (
    <section className="workshop apple2-workshop" aria-label="Apple II Graphics Editor" data-testid="workshop-appleII" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Graphics Workshop · {props.targetLabel ?? ''}</span>
          <h2>Apple II Graphics Editor</h2>
          <p className="muted">Create reusable hi-res and lo-res sprites, tiles, icons, effects, and full-screen artwork.</p>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" disabled={!props.onCreateSprite} onClick={() => setNewDialog({ preset: 'hgr-sprite' })}>
            New asset
          </button>
          <button type="button" className="button" onClick={() => openInput.current?.click()}>
            Open asset
          </button>
          <button type="button" className="button" onClick={() => void save()}>
            Save asset
          </button>
          <button type="button" className="button" onClick={() => pictureInput.current?.click()}>
            Import PNG
          </button>
          <button type="button" className="button" onClick={() => setPictureExport(true)}>
            Export PNG
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
        <FileOpenInput inputRef={openInput} accept=".json,.apple2graphics,.apple2graphics.json,.apple2lores,.apple2lores.json,application/json" onFile={(file) => void openFile(file)} />
        <FileOpenInput inputRef={pictureInput} accept="image/png,.png" onFile={pictures.importFile} />
      </header>
      {pictureImport && <PicturePreview picture={pictureImport.picture} report={pictureImport.report} title={`${pictureImport.name}, cut into frames`} onDismiss={() => setPictureImport(null)} />}
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>Asset role</h3>
          <div className="workshop-tools">
            {(
              [
                ['sprite', 'Sprite / object'],
                ['tile', 'Tile / icon'],
                ['bitmap', 'Screen / bitmap'],
              ] as const
            ).map(([type, label]) => (
              <button key={type} type="button" className={`button${asset.assetType === type ? ' is-active' : ''}`} onClick={() => edit((current) => ({ ...current, asset: { ...current.asset, assetType: type } }))}>
                {label}
              </button>
            ))}
          </div>
          <label className="field-title">
            Asset label
            <input
              className="text-input"
              value={asset.assetType}
              onChange={(event) => edit((current) => ({ ...current, asset: { ...current.asset, assetType: event.target.value.trim() === '' ? 'sprite' : event.target.value } }), false)}
            />
          </label>
          <h3>
            Quick start <span className="muted">{chosenPreset?.label ?? 'Custom'}</span>
          </h3>
          <label className="field-title">
            Preset
            <select className="text-input" value={state.preset} onChange={(event) => commit({ ...stateRef.current, preset: event.target.value })}>
              <option value={CUSTOM_PRESET}>Custom current project</option>
              {presetsForMode(asset).map((preset) => (
                <option key={preset.id} value={preset.id}>
                  {preset.label}
                </option>
              ))}
            </select>
          </label>
          {chosenPreset && <p className="field-help">{chosenPreset.description}</p>}
          <button type="button" className="button" disabled={state.preset === CUSTOM_PRESET} onClick={() => edit((current) => applyApple2Preset(current, current.preset))}>
            Apply preset
          </button>
          <h3>
            Drawing area <span className="muted">{`up to ${limits.width} × ${limits.height}`}</span>
          </h3>
          <div className="glyph-range">
            <label className="field-title">
              Width
              <input className="text-input" type="number" value={state.widthField} onChange={(event) => commit({ ...stateRef.current, widthField: event.target.value })} />
            </label>
            <label className="field-title">
              Height
              <input className="text-input" type="number" value={state.heightField} onChange={(event) => commit({ ...stateRef.current, heightField: event.target.value })} />
            </label>
          </div>
          <button type="button" className="button" onClick={() => edit(applyApple2Size)}>
            Apply size
          </button>
          <h3>
            Graphics mode <span className="muted">{modeName}</span>
          </h3>
          <p className="field-help">This mode is fixed for this asset. Use New asset to create artwork in the other Apple II graphics format.</p>
          <h3>
            Frames <span className="muted">{`${state.current + 1} / ${asset.frames.length}`}</span>
          </h3>
          <div className="apple2-frame-list" role="listbox" aria-label="Frames">
            {asset.frames.map((_, index) => (
              <span key={index} className="apple2-frame-item">
                <button type="button" role="option" aria-selected={index === state.current} className={`button${index === state.current ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, current: index })}>
                  {index + 1}
                </button>
                <button
                  type="button"
                  className="button"
                  disabled={asset.frames.length <= 1}
                  title={asset.frames.length <= 1 ? 'An asset needs at least one frame' : `Delete frame ${index + 1}`}
                  onClick={() => edit((current) => deleteApple2Frame(current, index))}
                >
                  ×
                </button>
              </span>
            ))}
          </div>
          <div className="sprite-copy-row">
            <label>
              {`Copy frame ${state.current + 1} to `}
              <select value={state.copyTarget} onChange={(event) => commit({ ...stateRef.current, copyTarget: Number(event.target.value) })}>
                {asset.frames.map((_, index) => (
                  <option key={index} value={index}>
                    {index + 1}
                  </option>
                ))}
              </select>
            </label>
            <button type="button" className="button" disabled={state.copyTarget === state.current} onClick={() => edit(copyApple2Frame)}>
              Copy frame
            </button>
          </div>
          <div className="workshop-tools">
            <button type="button" className="button" onClick={() => edit(addApple2Frame)}>
              <PlusSign /> Add frame
            </button>
            <button type="button" className="button" disabled={asset.frames.length <= 1} onClick={() => edit((current) => deleteApple2Frame(current, current.current))}>
              Delete selected frame
            </button>
            <PenToolButtons tools={[['draw', '✎ Draw'], ['erase', '⌫ Erase']] as const} tool={state.tool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, tool })} />
            <button type="button" className="button" onClick={() => edit(clearApple2Frame)}>
              Clear frame
            </button>
            <button type="button" className="button" disabled={!canUndo} onClick={() => history.undo()}>
              ↶ Undo
            </button>
            <button type="button" className="button" disabled={!canRedo} onClick={() => history.redo()}>
              ↷ Redo
            </button>
          </div>
          <h3>
            {hires ? 'Hi-res pixels' : 'Palette'} <span className="muted">{pens[state.pen]?.name}</span>
          </h3>
          <PaletteSwatches
            label={hires ? 'Hi-res pixels' : 'Palette'}
            colours={pens.map((pen) => ({ index: pen.value, css: pen.rgb, name: `${pen.name} (${pen.value})` }))}
            selected={state.pen}
            onSelect={(pen) => commit({ ...stateRef.current, pen, tool: 'draw' })}
          />
          {hires && (
            <>
              <button type="button" className="button" aria-pressed={state.artifact} onClick={() => commit({ ...stateRef.current, artifact: !stateRef.current.artifact })}>
                {state.artifact ? 'Artifact-colour preview: on' : 'Artifact-colour preview: off'}
              </button>
              <h3>
                HGR phase <span className="muted">{phase === 1 ? 'B' : 'A'}</span>
              </h3>
              <div className="workshop-tools">
                {([0, 1] as const).map((value) => (
                  <button
                    key={value}
                    type="button"
                    className={`button${phase === value ? ' is-active' : ''}`}
                    onClick={() =>
                      edit((current) => ({
                        ...current,
                        asset: { ...current.asset, hgrPhase: value },
                        activity: `HGR artifact phase ${value === 1 ? 'B' : 'A'} selected`,
                      }))
                    }
                  >
                    {value === 1 ? 'Phase B' : 'Phase A'}
                  </button>
                ))}
              </div>
              <p className="field-help">Hi-res colour is produced by the Apple II composite signal. The preview is an editing guide; final colour also depends on the sprite's screen X position.</p>
            </>
          )}
          <h3>
            View zoom <span className="muted">{`${state.zoom}×`}</span>
          </h3>
          <input type="range" min={ZOOM.min} max={ZOOM.max} value={state.zoom} aria-label="View zoom" onChange={(event) => commit({ ...stateRef.current, zoom: clampZoom(Number(event.target.value), ZOOM) })} />
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{`${asset.width} × ${asset.height} ${hires ? 'hi-res pixels' : 'lo-res cells'}`}</strong>
            <span className="muted">{`View scale: ${cellSize}×`}</span>
          </div>
          <div style={{ position: 'relative', width: 'fit-content' }}>
          <PixelGrid
            width={asset.width}
            height={asset.height}
            cells={cells}
            colours={APPLE2_DISPLAY_COLOURS}
            cellSize={cellSize}
            gridLines={cellSize >= 8}
            label="Apple II pixels"
            onStroke={(cell, phase) => {
              if (selection.selecting) return selection.onStroke(cell, phase);
              if (!cell) {
                setStrokeBase(null);
                return;
              }
              // One undo step per stroke, recorded when the stroke first changes a pixel.
              if (phase === 'start') {
                strokeStart.current = stateRef.current.asset;
                setStrokeBase(stateRef.current.asset);
              }
              const before = stateRef.current;
              const next = paintApple2(before, [cell]);
              if (next.asset !== before.asset && strokeStart.current !== null) {
                history.record(strokeStart.current);
                strokeStart.current = null;
              }
              commit(next);
            }}
          />
          <SelectionFrame rect={selection.rect} cellWidth={cellSize} cellHeight={cellSize} />
          </div>
          <p className="workshop-statusline" data-testid="apple2-status-line">
            <span>{state.activity}</span>
            <span className="muted">{`${inkCount(state)} ${hires ? 'set' : 'coloured'}`}</span>
            <span className="muted">{screenLabel(asset)}</span>
          </p>
        </div>
        <aside className="workshop-inspector">
          <h3>
            Asset preview <span className="muted">{`${asset.width} × ${asset.height}`}</span>
          </h3>
          <PixelGrid width={asset.width} height={asset.height} cells={previewCells} colours={APPLE2_DISPLAY_COLOURS} cellSize={previewCell} label="Asset preview" />
          <PlaybackButtons playing={preview.playing} onPlay={preview.play} onStop={preview.stop} />
          <h3>
            Placement <span className="muted">{hires ? 'hi-res pixels' : 'lo-res cells'}</span>
          </h3>
          {placement('anchorX', 'Anchor X')}
          {placement('anchorY', 'Anchor Y')}
          {placement('advanceX', 'Spacing')}
          <p className="field-help">Anchor marks the asset's draw origin. Spacing is an optional default distance for placing repeated tiles or sprites; your game code decides how to use it.</p>
          <button type="button" className="button" onClick={exportData}>
            Export glimbyBASIC data
          </button>
          <textarea
            className="text-input byte-field"
            aria-label="glimbyBASIC data"
            rows={8}
            placeholder="Apple II graphics data and metadata appear here…"
            value={state.exportText}
            onChange={(event) => commit({ ...stateRef.current, exportText: event.target.value })}
          />
          <p className="workshop-status" role="status">
            {state.status}
          </p>
        </aside>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="Apple II Graphics Editor"
          title="New Graphics Asset"
          text="Choose the graphics format now. It cannot be changed after the asset is created."
          fieldLabel="Asset name"
          initialName="graphics"
          submitLabel="Create Asset"
          onCancel={() => setNewDialog(null)}
          onSubmit={async (typed) => {
            const name = typed.trim();
            if (name === '' || /[\\/]/.test(name)) return 'Enter an asset name without folder separators.';
            if (await props.onCreateSprite?.(name, apple2CreateOptions(newDialog.preset))) setNewDialog(null);
            return null;
          }}
        >
          <label className="field-title">
            Format and starting size
            <select className="text-input" value={newDialog.preset} onChange={(event) => setNewDialog({ preset: event.target.value })}>
              {APPLE2_PRESETS.map((preset) => (
                <option key={preset.id} value={preset.id}>
                  {preset.label}
                </option>
              ))}
            </select>
          </label>
        </NewAssetDialog>
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={apple2PictureChoices(stateRef.current.asset, (props.loadedFileName ?? 'apple2').replace(/\..*$/, ''), stateRef.current.current, stateRef.current.artifact)}
          aspect={asset.mode === 'HGR' ? APPLE2_HIRES_ASPECT : APPLE2_LORES_ASPECT}
          onCancel={() => setPictureExport(false)}
          onDone={(message) => {
            setPictureExport(false);
            commit({ ...stateRef.current, status: message });
          }}
        />
      )}
    </section>
  );
}
