// The C64 Sprite Workshop: frames of one 24 × 21 VIC-II pattern, drawn standard or
// multicolour, previewed, imported from pictures and exported as a -sprites.cbi include.
// Every change passes edit(), which records an undo step first when the change is undoable.
import { PlaybackButtons } from '../../common/PlaybackButtons';
import { useEffect, useMemo, useRef, useState } from 'react';
import { C64_PALETTE, c64Colour } from '../../common/c64-palette';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import { AUTO_SAVE_FAILED_STATUS, useAutoSave } from '../../common/use-auto-save';
import { PreviewPlayer, nextPreviewFrame } from '../../common/preview-player';
import { PixelGrid } from '../../common/PixelGrid';
import { PlusSign } from '../../common/icons';
import { FramesStrip } from '../../common/FramesStrip';
import { PaletteSwatches } from '../../common/PaletteSwatches';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { downloadText } from '../../common/download';
import { decodeImageFile, isImageFile } from '../../common/decode-image';
import { hexByteList } from '../../common/hex-bytes';
import { readStored, writeStored } from '../../common/safe-storage';
import type { WorkshopProps } from '../frame/workshop-contract';
import '../frame/workshops.css';
import './sprite-workshop.css';
import { readC64Sprite, serialiseC64Sprite, type C64SpriteAsset } from './sprite-format';
import { packSpriteFrame, spriteColumns, type SpriteMode } from './sprite-pattern';
import { fitSpritePicture, imageToSpriteFrame } from './sprite-image-import';
import { PicturePreview } from '../image/PicturePreview';
import type { FitReport, RgbaImage } from '../image/fit';
import { usePictureImport } from '../image/use-picture-import';
import { PenToolButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';
import {
  addSpriteFrame,
  chooseSlot,
  clearSpriteFrame,
  colourOfRole,
  colourSlots,
  convertSpriteMode,
  copySpriteFrame,
  deleteSpriteFrame,
  fillSprite,
  flipSpriteFrame,
  importSpriteFrames,
  loadedSpriteState,
  paintSprite,
  restoreSnapshot,
  setRoleColour,
  showsSharedColourNotice,
  snapshotOf,
  spriteGridWidth,
  spriteStatusLine,
  type SpriteWorkshopState,
  replaceFrame,
  gridColours,
  SPRITE_GROUND,
} from './sprite-workshop-model';
import { SpriteExportDialog } from './SpriteExportDialog';
import { FileOpenInput } from '../../common/FileOpenInput';
import { useWorkshopStatus } from '../frame/use-workshop-status';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { spritePictureChoices } from '../image/picture-export';
import { C64_PAL_ASPECT } from './sprite-image-import';

const NOTICE_KEY = 'glimbystudio.spriteSharedColourNoticeSeen';
let sharedNoticeSeenThisRun = false;


const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

/**
 * The drawing grid's width for the space its box offers: the box's width and the height
 * from its top to the bottom of the workshop's scrolling view, followed as either resizes.
 * A hidden workshop measures nothing and keeps the last width.
 */
function useGridWidth(box: React.RefObject<HTMLDivElement | null>): number {
  const [width, setWidth] = useState(384);
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const view = element.closest<HTMLElement>('.workshop-host') ?? document.documentElement;
    const measure = () => {
      if (element.clientWidth <= 0) return;
      const top = element.getBoundingClientRect().top - view.getBoundingClientRect().top + view.scrollTop;
      setWidth(spriteGridWidth(element.clientWidth, view.clientHeight - top));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    observer.observe(view);
    measure();
    return () => observer.disconnect();
  }, [box]);
  return width;
}

export default function SpriteWorkshop(props: WorkshopProps<C64SpriteAsset>) {
  const { isOpen, loadedProject, onStatusChange } = props;
  const [state, setState] = useState(() => loadedSpriteState(loadedProject));
  const [savedText, setSavedText] = useState(() => serialiseC64Sprite(state.asset));
  const [shownLoad, setShownLoad] = useState(loadedProject);
  const stateRef = useRef(state);
  stateRef.current = state;

  // A new loaded value replaces the editing state in this render, so auto-save and the
  // unsaved check see the loaded asset at once.
  if (shownLoad !== loadedProject) {
    const next = loadedSpriteState(loadedProject);
    setShownLoad(loadedProject);
    setState(next);
    setSavedText(serialiseC64Sprite(next.asset));
    stateRef.current = next;
  }

  const commit = (next: SpriteWorkshopState) => {
    stateRef.current = next;
    setState(next);
  };
  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory,
    isOpen,
    () => snapshotOf(stateRef.current),
    (snapshot) => commit(restoreSnapshot(stateRef.current, snapshot)),
  );
  const edit = (change: (current: SpriteWorkshopState) => SpriteWorkshopState, undoable = true) => {
    const before = stateRef.current;
    if (undoable) history.record(snapshotOf(before));
    commit(change(before));
  };

  const [playing, setPlaying] = useState(false);
  const [player] = useState(
    () => new PreviewPlayer(() => commit({ ...stateRef.current, previewFrame: nextPreviewFrame(stateRef.current.previewFrame, stateRef.current.asset.frames.length) })),
  );
  const stop = () => {
    player.stop();
    setPlaying(false);
  };
  useEffect(() => () => player.stop(), [player]);

  useEffect(() => {
    history.clear();
    stop();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject]);

  const { asset } = state;
  const text = useMemo(() => serialiseC64Sprite(asset), [asset]);
  // With auto-save on, edits reach the file by themselves (a reset writes a pending one first).
  const dirty = text !== savedText && !props.onAutoSaveProject;

  const autoSave = useAutoSave({
    save: props.onAutoSaveProject,
    loaded: loadedProject,
    asset,
    text,
    delayMs: 350,
    onSaved: (path, saved) => {
      setSavedText(serialiseC64Sprite(saved));
      commit({ ...stateRef.current, status: `Auto-saved ${fileName(path)}` });
    },
    onFailed: () => commit({ ...stateRef.current, status: AUTO_SAVE_FAILED_STATUS }),
  });

  const [newDialog, setNewDialog] = useState(false);
  const [pictureExport, setPictureExport] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);
  const [notice, setNotice] = useState(false);
  const gridBox = useRef<HTMLDivElement>(null);
  const gridWidth = useGridWidth(gridBox);
  const [dragging, setDragging] = useState(false);
  const openInput = useRef<HTMLInputElement>(null);
  const imageInput = useRef<HTMLInputElement>(null);

  const columns = spriteColumns(asset.mode);
  const frame = asset.frames[state.current];
  const colours = gridColours(asset);
  const cells = useMemo(() => frame.flat(), [frame]);
  const multicolour = asset.mode === 'multicolor';
  const bytesText = hexByteList(packSpriteFrame(frame, asset.mode));

  const switchMode = (mode: SpriteMode) => {
    if (mode === asset.mode) return;
    stop();
    edit((current) => convertSpriteMode(current, mode));
  };

  const setColour = (colour: number) => {
    const current = stateRef.current;
    if (showsSharedColourNotice(current.role, current.asset.mode, sharedNoticeSeenThisRun || readStored(NOTICE_KEY) === '1')) {
      sharedNoticeSeenThisRun = true;
      writeStored(NOTICE_KEY, '1');
      setNotice(true);
    }
    edit((s) => setRoleColour(s, colour), false);
  };

  const importImages = async (files: File[]) => {
    const images = files.filter(isImageFile);
    if (images.length === 0) {
      commit({ ...stateRef.current, status: 'Drop one or more image files to import them.' });
      return;
    }
    try {
      importPictures(await Promise.all(images.map(decodeImageFile)), images.map((file) => file.name));
    } catch {
      commit({ ...stateRef.current, status: 'Could not read those images.' });
    }
  };
  const [pictureShown, setPictureShown] = useState<{ picture: RgbaImage; report: FitReport; name: string } | null>(null);
  const importPictures = (pictures: RgbaImage[], names: string[]) => {
    const asset = stateRef.current.asset;
    const fits = pictures.map((image) => fitSpritePicture(image, asset) ?? { frames: [imageToSpriteFrame(image, asset.mode)], report: { problems: [], notes: [] } });
    const reported = fits.findIndex((fit) => fit.report.problems.length > 0);
    setPictureShown(reported < 0 ? null : { picture: pictures[reported], report: fits[reported].report, name: names[reported] });
    edit((current) => importSpriteFrames(current, fits.flatMap((fit) => fit.frames), names));
  };
  const selection = usePixelSelection({
    active: isOpen,
    kind: 'c64-sprite',
    grid: () => stateRef.current.asset.frames[stateRef.current.current].map((row) => row.slice()),
    apply: (grid, activity, record) => edit((current) => ({ ...replaceFrame(current, current.current, grid), status: activity }), record),
    colours: () => gridColours(stateRef.current.asset),
    report: (activity) => commit({ ...stateRef.current, status: activity }),
  });
  // A desktop drop arrives as a path through the shell, and Ctrl+V of an image as a file.
  usePictureImport(
    isOpen,
    (picture, name) => importPictures([picture], [name]),
    (message) => commit({ ...stateRef.current, status: message }),
  );

  const openFile = async (file: File) => {
    const read = readC64Sprite(await file.text());
    if (!read.ok) {
      commit({ ...stateRef.current, status: `Could not load sprite: ${read.error}` });
      return;
    }
    stop();
    history.clear();
    const current = stateRef.current;
    commit({
      ...current,
      asset: read.asset,
      current: 0,
      previewFrame: 0,
      copyTarget: Math.min(current.copyTarget, read.asset.frames.length - 1),
      pen: 1,
      role: read.asset.mode === 'standard' ? 'sprite' : current.role,
      status: `Loaded ${file.name}`,
    });
  };

  const save = async (): Promise<boolean> => {
    const saving = stateRef.current.asset;
    if (!props.onSaveProject) {
      downloadText('sprite.c64sprite.json', serialiseC64Sprite(saving));
      commit({ ...stateRef.current, status: 'Sprite project downloaded' });
      return false;
    }
    const path = await props.onSaveProject(saving);
    if (path) {
      setSavedText(serialiseC64Sprite(saving));
      autoSave.written(serialiseC64Sprite(saving));
      commit({ ...stateRef.current, status: `Saved ${fileName(path)}` });
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save, autoSave);

  const frames = asset.frames.map((item, index) => ({
    key: String(index),
    label: String(index + 1),
    width: columns,
    height: 21,
    cells: item.flat(),
    colours,
    cellAspect: multicolour ? 2 : 1,
  }));
  const previewFrame = asset.frames[Math.min(state.previewFrame, asset.frames.length - 1)];
  const slots = colourSlots(asset.mode);
  const roleColour = colourOfRole(asset, state.role);

  return (
    <section className="workshop sprite-workshop" aria-label="Sprite Workshop" data-testid="workshop-sprites" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Commodore 64</span>
          <h2>Sprite Workshop</h2>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" title="Create a new C64 sprite" disabled={!props.onCreateSprite} onClick={() => setNewDialog(true)}>
            New Sprite
          </button>
          <button type="button" className="button" onClick={() => openInput.current?.click()}>
            Open sprite
          </button>
          <button type="button" className="button" onClick={() => void save()}>
            Save sprite
          </button>
          <button
            type="button"
            className="button"
            title="Import one image into this frame, or several to build a sprite with that many frames. You can also drop images straight onto the pixel grid."
            onClick={() => imageInput.current?.click()}
          >
            Import image into frame
          </button>
          <button type="button" className="button" onClick={() => setPictureExport(true)}>
            Export PNG
          </button>
          <button type="button" className="button" onClick={() => setExportOpen(true)}>
            Export sprite include
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
        <FileOpenInput inputRef={openInput} accept=".json,.c64sprite.json,application/json" onFile={(file) => void openFile(file)} />
        <input
          ref={imageInput}
          type="file"
          hidden
          multiple
          accept="image/*"
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            if (files.length > 0) void importImages(files);
          }}
        />
      </header>
      <div className="workshop-body">
        <aside className="workshop-side" aria-label="C64 sprite settings">
          <h3>
            Sprite mode <span className="muted">{multicolour ? 'MULTI' : 'STANDARD'}</span>
          </h3>
          <div className="sprite-mode-buttons">
            <button type="button" className={`button${multicolour ? '' : ' is-active'}`} aria-pressed={!multicolour} onClick={() => switchMode('standard')}>
              Standard / HI-RES <small>24 × 21 display pixels · 1 bit</small>
            </button>
            <button type="button" className={`button${multicolour ? ' is-active' : ''}`} aria-pressed={multicolour} onClick={() => switchMode('multicolor')}>
              Multicolor <small>12 × 21 double-width cells · 24 × 21 display pixels</small>
            </button>
          </div>
          <h3>
            Frames <span className="muted">{`${state.current + 1} / ${asset.frames.length}`}</span>
          </h3>
          <FramesStrip
            frames={frames}
            selected={state.current}
            onSelect={(index) => commit({ ...stateRef.current, current: index, previewFrame: playing ? stateRef.current.previewFrame : index })}
            onAdd={() => edit(addSpriteFrame)}
            addLabel={<PlusSign />}
            onRemove={() => edit((current) => deleteSpriteFrame(current, current.current))}
            removeLabel="×"
            label="Sprite frames"
            previewCellSize={2}
          />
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
            <button type="button" className="button" disabled={state.copyTarget === state.current} onClick={() => edit(copySpriteFrame)}>
              Copy frame
            </button>
          </div>
          <h3>Tools</h3>
          <div className="workshop-tools">
            <PenToolButtons tools={[['draw', '✎ Draw'], ['erase', '⌫ Erase'], ['fill', '▧ Fill']] as const} tool={state.tool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, tool })} />
            <button type="button" className="button" onClick={() => edit(clearSpriteFrame)}>
              Clear
            </button>
            <button type="button" className="button" title="Mirror this frame left to right" onClick={() => edit(flipSpriteFrame)}>
              ⇄ Flip X
            </button>
            <button type="button" className="button" disabled={!canUndo} onClick={() => history.undo()}>
              ↶ Undo
            </button>
            <button type="button" className="button" disabled={!canRedo} onClick={() => history.redo()}>
              ↷ Redo
            </button>
          </div>
          <h3>VIC-II expansion</h3>
          <label className="checkbox-row">
            <input type="checkbox" checked={asset.expandX} onChange={(event) => edit((s) => ({ ...s, asset: { ...s.asset, expandX: event.target.checked } }), false)} />
            Double width <span className="muted">48 display px</span>
          </label>
          <label className="checkbox-row">
            <input type="checkbox" checked={asset.expandY} onChange={(event) => edit((s) => ({ ...s, asset: { ...s.asset, expandY: event.target.checked } }), false)} />
            Double height <span className="muted">42 display px</span>
          </label>
          <p className="field-help">Expansion stretches the same 24 × 21 hardware shape. It does not add pixels or bytes.</p>
          <p className="field-help">
            <strong>Hardware limits</strong> 8 VIC-II sprite channels · 63 data bytes per pattern · 1 alignment byte in the 64-byte slot
          </p>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{multicolour ? '12 × 21 color cells' : '24 × 21 display pixels'}</strong>
            <span className="muted">{multicolour ? 'Each cell becomes 2 display pixels' : '1 bit per display pixel'}</span>
          </div>
          <div
            ref={gridBox}
            className={`sprite-grid-drop${dragging ? ' is-dragging' : ''}`}
            onDragOver={(event) => {
              if (!event.dataTransfer.types.includes('Files')) return;
              event.preventDefault();
              setDragging(true);
            }}
            onDragLeave={() => setDragging(false)}
            onDrop={(event) => {
              event.preventDefault();
              setDragging(false);
              void importImages([...event.dataTransfer.files]);
            }}
          >
            <div style={{ position: 'relative', width: 'fit-content' }}>
            <PixelGrid
              width={columns}
              height={21}
              cells={cells}
              colours={colours}
              cellSize={gridWidth / 24}
              cellAspect={multicolour ? 2 : 1}
              gridLines
              label="Sprite pixels"
              onStroke={(cell, phase) => {
                if (selection.selecting) return selection.onStroke(cell, phase);
                if (!cell) return;
                if (phase === 'start') {
                  edit((current) => (current.tool === 'fill' ? fillSprite(current, cell) : paintSprite(current, [cell])));
                } else if (stateRef.current.tool !== 'fill') {
                  edit((current) => paintSprite(current, [cell]), false);
                }
              }}
            />
            <SelectionFrame rect={selection.rect} cellWidth={(gridWidth / 24) * (multicolour ? 2 : 1)} cellHeight={gridWidth / 24} />
            </div>
          </div>
          <p className="workshop-statusline" data-testid="sprite-status-line">
            {spriteStatusLine(state)}
          </p>
          <h3>
            Sprite colour slots <span className="muted">{multicolour ? '3 visible' : '1 visible'}</span>
          </h3>
          <div className="workshop-tools" role="radiogroup" aria-label="Sprite colour slots">
            {slots.map((slot) => (
              <button
                key={slot.label}
                type="button"
                role="radio"
                aria-checked={state.pen === slot.pen || (!multicolour && slot.pen === 2 && state.pen !== 0)}
                className="button colour-slot"
                onClick={() => commit(chooseSlot(stateRef.current, slot))}
              >
                <span className="colour-chip" style={{ background: slot.pen === 0 ? SPRITE_GROUND : colours[slot.pen] }} />
                {slot.label}
              </button>
            ))}
          </div>
          <h3>
            C64 palette <span className="muted">{c64Colour(roleColour).name}</span>
          </h3>
          <PaletteSwatches
            label="C64 palette"
            colours={C64_PALETTE.map((colour) => ({ index: colour.index, css: colour.rgb, name: `Set ${state.role} to ${colour.name}` }))}
            selected={roleColour}
            onSelect={setColour}
          />
        </div>
        <aside className="workshop-inspector">
          <h3>VIC-II preview</h3>
          <span className="muted">{`${asset.expandX ? 48 : 24} × ${asset.expandY ? 42 : 21}`}</span>
          <PixelGrid
            width={columns}
            height={21}
            cells={previewFrame.flat()}
            colours={colours}
            cellSize={asset.expandY ? 6 : 3}
            cellAspect={(multicolour ? 2 : 1) * (asset.expandX ? 2 : 1) / (asset.expandY ? 2 : 1)}
            label="Sprite preview"
          />
          <PlaybackButtons
            playing={playing}
            onPlay={() => {
              player.play();
              setPlaying(true);
            }}
            onStop={stop}
          />
          <h3>
            Native pattern data <span className="muted">63 + 1 slot byte</span>
          </h3>
          <pre className="byte-data" data-testid="sprite-bytes">
            {bytesText}
          </pre>
          <button type="button" className="button" onClick={() => void navigator.clipboard?.writeText(bytesText)}>
            Copy byte data
          </button>
          <p className="workshop-status" role="status">
            {state.status}
          </p>
          <p className="field-help">
            Standard sprites use one bit per display pixel. Multicolor uses 2-bit pairs: 00 transparent, 01 shared 0, 10 this sprite’s colour, 11 shared 1. The two shared colors are VIC-II registers used by every multicolor sprite.
          </p>
        </aside>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="C64 Sprite Workshop"
          title="New Sprite"
          text="Create and save a blank sprite in the current project."
          fieldLabel="Sprite name"
          initialName="sprite.c64sprite.json"
          submitLabel="Create Sprite"
          onCancel={() => setNewDialog(false)}
          onSubmit={async (typed) => {
            const name = typed.trim();
            if (name === '') return 'Enter a sprite name.';
            if (/[\\/]/.test(name)) return 'Sprite name cannot contain folder separators.';
            if (await props.onCreateSprite?.(name)) setNewDialog(false);
            return null;
          }}
        />
      )}
      {exportOpen && (
        <SpriteExportDialog
          current={asset}
          onLoadExportSources={props.onLoadExportSources}
          onLoadExportNames={props.onLoadExportNames}
          onExportInclude={props.onExportInclude}
          onCancel={() => setExportOpen(false)}
          onExported={(name) => {
            setExportOpen(false);
            commit({ ...stateRef.current, status: `Exported ${name}` });
          }}
        />
      )}
      {notice && (
        <div className="modal-backdrop">
          <div className="asset-dialog" role="dialog" aria-modal="true" aria-label="Shared colours apply to every multicolour sprite">
            <h2>Shared colours apply to every multicolour sprite</h2>
            <p>
              Shared 0 and Shared 1 live in the VIC-II registers $D025 and $D026, which every multicolour sprite on screen reads. Only one sprite asset’s shared pair can be in effect at a time. The Sprite colour stays per sprite. Exported includes carry the values as _SHARED_0 and _SHARED_1.
            </p>
            <div className="asset-dialog-buttons">
              <button type="button" className="button primary" autoFocus onClick={() => setNotice(false)}>
                Got it
              </button>
            </div>
          </div>
        </div>
      )}
      {pictureShown && <PicturePreview picture={pictureShown.picture} report={pictureShown.report} title={`${pictureShown.name}, read as sprite frames`} onDismiss={() => setPictureShown(null)} />}
      {pictureExport && (
        <ExportPictureDialog
          choices={spritePictureChoices((props.loadedFileName ?? 'sprite').replace(/\..*$/, ''), stateRef.current.asset.frames, stateRef.current.current, colours, multicolour ? 2 : 1)}
          aspect={C64_PAL_ASPECT}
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
