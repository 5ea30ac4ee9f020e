// The Atari 7800 Sprite Workshop: base-API shapes and kernel objects in the six MARIA modes,
// with frames, the shared palette table and a preview of what MARIA shows. Every change of
// the art passes edit(), which records an undo step first. Palette edits change the whole
// project's colour RAM, so they stay out of the history: an undo keeps the current table.
import { useMemo, useState } from 'react';
import { FramesStrip } from '../../common/FramesStrip';
import { MariaColourRam } from '../../common/MariaColourRam';
import { PixelGrid } from '../../common/PixelGrid';
import { PlaybackButtons } from '../../common/PlaybackButtons';
import { hexByteList } from '../../common/hex-bytes';
import { mariaColour } from '../../common/maria-colours';
import { tableFromThreeColourRows, threeColourRows, type PaletteTable } from '../frame/atari7800-palettes';
import type { WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import '../tilemap/tilemap-workshop.css';
import { SpriteSetExportDialog } from '../sprites-nes-atari8/SpriteSetExportDialog';
import { SpriteToolButtons } from '../sprites-nes-atari8/SpriteToolButtons';
import { SPRITE_ACTION_LABELS, useSpriteWorkshop } from '../sprites-nes-atari8/use-sprite-workshop';
import { blankSpriteFrame, newApiSprite, readAtari7800Sprite, serialiseAtari7800Sprite, type Atari7800Sprite } from './atari7800-sprite-format';
import { buildAtari7800SpriteInclude, describeExportSource, NO_ATARI7800_SPRITE_TICKED } from './atari7800-sprite-include';
import {
  canvasCells,
  canvasShape,
  canvasValues,
  cellSpan,
  clearSpriteFrame,
  coverageText,
  paintSprite,
  penActivity,
  penLabel,
  penTooltip,
  penValues,
  previewCells,
  swatchColours,
  toolbarTexts,
  writeCanvasValues,
  type SpriteTool,
} from './atari7800-sprite-editor-model';
import { mariaMode, spriteGeometry } from './maria-modes';
import { entryOf, frameBytes, kernelRowBytes } from './maria-packing';
import { NewSpriteDialog } from './NewSpriteDialog';
import { PicturePreview } from '../image/PicturePreview';
import { MARIA_PIXEL_ASPECT, atari7800PictureChoices, importImageToAtari7800Sprite } from './atari7800-sprite-image-import';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { SelectionButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';

const TRANSPARENT = '#101218';
const BACKGROUND_HELP =
  'The background is one register at $20 that MARIA copies into all eight palettes. It cannot differ per palette, so it is edited once here rather than as a slot in every row.';

interface SpriteState {
  asset: Atari7800Sprite;
  /** The palette table shown and edited: the project's when shared, else the sprite's rows behind background 0. */
  table: PaletteTable;
  frame: number;
  tool: SpriteTool;
  pen: number;
  activity: string;
  status: string;
}

function loaded(asset: Atari7800Sprite | null, shared: PaletteTable | null | undefined, status: string): SpriteState {
  const sprite = asset ?? newApiSprite();
  const table = shared ? shared.map((row) => row.slice()) : tableFromThreeColourRows(sprite.palettes);
  return {
    asset: { ...sprite, palettes: threeColourRows(table) },
    table,
    frame: 0,
    tool: 'draw',
    pen: 1,
    activity: asset ? 'Loaded Atari 7800 sprite' : 'Blank Atari 7800 sprite',
    status,
  };
}

export default function Atari7800SpriteWorkshop(props: WorkshopProps<Atari7800Sprite>) {
  const { sharedPalettes } = props;
  const { actions, state, stateRef, commit, setStatus, reloaded, edit, strokeStep, frames, preview: playback, pictures } = useSpriteWorkshop<Atari7800Sprite, SpriteState>({
    props,
    loaded: (asset, status) => loaded(asset, sharedPalettes, status),
    serialise: serialiseAtari7800Sprite,
    read: readAtari7800Sprite,
    kind: 'Atari 7800 sprite',
    downloadName: 'sprite.atari7800sprite.json',
    importPicture: importImageToAtari7800Sprite,
    // The colour table is not part of the undo history: an undone shape keeps the current table.
    restoredAsset: (asset, now) => ({ ...asset, palettes: threeColourRows(now.table) }),
  });
  const [shownShared, setShownShared] = useState(sharedPalettes);
  const [pictureExport, setPictureExport] = useState(false);
  const selection = usePixelSelection({
    active: props.isOpen,
    kind: 'atari7800-sprite',
    grid: () => canvasValues(stateRef.current.asset.frames[stateRef.current.frame], cellSpan(stateRef.current.asset)),
    apply: (grid, activity, record) => {
      const now = stateRef.current;
      const asset = writeCanvasValues(now.asset, now.frame, grid);
      if (record) edit(asset, { activity });
      else commit({ ...now, asset, activity });
    },
    colours: () => [0, 1, 2, 3].map((value) => (value === 0 ? '#000000' : colours[1 + 4 * stateRef.current.asset.palette + entryOf(value, stateRef.current.asset.depth)])),
    report: (activity) => commit({ ...stateRef.current, activity }),
  });
  if (shownShared !== sharedPalettes) {
    setShownShared(sharedPalettes);
    // The other 7800 workshop changed the project's table: show it, and keep this sprite's copy
    // in step (a load in this render has already taken the table).
    if (sharedPalettes && !reloaded) {
      const table = sharedPalettes.map((row) => row.slice());
      commit({ ...stateRef.current, table, asset: { ...stateRef.current.asset, palettes: threeColourRows(table) } });
    }
  }

  const { asset, table } = state;
  const [newDialog, setNewDialog] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);

  const kernel = asset.output === 'kernel';
  const mode = mariaMode(asset.mode);
  const g = spriteGeometry(asset.cellCols, asset.cellRows, asset.mode);
  const frame = asset.frames[state.frame];
  const colours = useMemo(() => swatchColours(table, TRANSPARENT, mariaColour), [table]);
  const canvas = canvasShape(asset);
  const cells = useMemo(() => canvasCells(asset, frame), [asset, frame]);
  const shown = asset.frames[playback.frame];
  const preview = useMemo(() => previewCells(asset, shown), [asset, shown]);
  const [toolbarSize, toolbarMode] = toolbarTexts(asset);
  const pens = penValues(asset);
  const bytes = frameBytes(frame, asset);
  const firstRow = kernel ? kernelRowBytes(frame[0], asset) : bytes.slice(0, 1);
  const cellSize = Math.max(4, Math.min(28, Math.floor(448 / (canvas.columns * canvas.cellAspect)), Math.floor(448 / canvas.rows)));
  // A kernel preview is as wide as MARIA draws it: screen width by scanlines. A base-API
  // shape keeps the 2:1 of the 160A pixels the runtime draws it with.
  const previewColumns = kernel ? g.screenWidth : g.artWidth;
  const previewHeight = Math.max(8, Math.round(kernel ? (128 * g.screenHeight) / g.screenWidth : (128 * g.artHeight) / (g.artWidth * g.aspect)));
  const previewCellHeight = previewHeight / g.artHeight;
  const animations = asset.animations ?? [];

  const changeTable = (next: number[][], activity: string) => {
    const now = stateRef.current;
    commit({ ...now, table: next, asset: { ...now.asset, palettes: threeColourRows(next) }, activity });
    props.onSharedPalettesChange?.(next);
  };

  return (
    <section className="workshop atari7800-sprite-workshop" aria-label="Atari 7800 Sprite Workshop" data-testid="workshop-atari7800Sprites" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Atari 7800</span>
          <h2>Atari 7800 Sprite Workshop</h2>
          <p className="muted">
            {kernel
              ? `Design ${g.screenWidth} × ${g.screenHeight} screen pixels as a ${g.artWidth} × ${g.artHeight} art grid (${g.bytesPerRow} MARIA byte(s) × ${g.screenHeight} scanline(s)) in mode ${asset.mode}, exported as raw rows for a hand-written display list.`
              : 'Design 8 × 8, one-bit MARIA shapes installed with SPRITE_DATA_8X8, each selecting one of eight shared palettes.'}
          </p>
        </div>
        <WorkshopActions
          {...actions}
          labels={SPRITE_ACTION_LABELS}
          canCreate={!!props.onCreateSprite}
          onCreate={() => setNewDialog(true)}
          accept=".json,.atari7800sprite.json,application/json"
          onExport={() => setExportOpen(true)}
          onImportPicture={pictures.importFile}
          onExportPicture={() => setPictureExport(true)}
        />
      </header>
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>
            Frames <span className="muted">{`${state.frame + 1} / ${asset.frames.length}`}</span>
          </h3>
          <FramesStrip
            frames={asset.frames.map((f, index) => ({
              key: String(index),
              label: `Frame ${index + 1}`,
              width: canvas.columns,
              height: canvas.rows,
              cells: canvasCells(asset, f),
              colours,
              cellAspect: canvas.cellAspect,
            }))}
            selected={state.frame}
            onSelect={frames.select}
            onAdd={() => frames.add(blankSpriteFrame(g.artWidth, g.artHeight))}
            onRemove={frames.remove}
            minimum={1}
          />
          <h3>Tools</h3>
          <SpriteToolButtons
            tool={state.tool}
            onTool={(tool) => {
              selection.setSelecting(false);
              commit({ ...stateRef.current, tool });
            }}
            onClearFrame={() => edit(clearSpriteFrame(asset, state.frame))}
          />
          <div className="workshop-tools">
            <SelectionButtons selection={selection} />
          </div>
          <h3>Pixel entry</h3>
          <div className="workshop-tools" role="radiogroup" aria-label="Pixel entry">
            {pens.map((value) => (
              <button
                key={value}
                type="button"
                role="radio"
                aria-checked={state.pen === value}
                title={penTooltip(value, asset.depth)}
                className={`button${state.pen === value ? ' is-active' : ''}`}
                onClick={() => commit({ ...stateRef.current, pen: value, activity: penActivity(value, asset.depth) })}
              >
                <span className="nes-swatch" style={{ background: value === 0 ? TRANSPARENT : mariaColour(table[asset.palette][entryOf(value, asset.depth)]) }} /> {penLabel(value, asset, table)}
              </button>
            ))}
          </div>
          <p className="field-help">
            A pixel stores the palette entry it selects: 0 is transparent and the rest are entries of the palette this object uses. Pick 0 to clear a pixel in one click, or use Erase. Fill floods with the picked entry.
          </p>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{toolbarSize}</strong>
            <span className="muted">{toolbarMode}</span>
          </div>
          {pictures.shown && <PicturePreview picture={pictures.shown.picture} report={pictures.shown.report} title={`${pictures.shown.name}, cut into frames`} onDismiss={pictures.dismiss} />}
          <div className="maria-canvas">
            <div style={{ position: 'relative', width: 'fit-content' }}>
            <PixelGrid
              width={canvas.columns}
              height={canvas.rows}
              cells={cells}
              colours={colours}
              cellSize={cellSize}
              cellAspect={canvas.cellAspect}
              gridLines
              label="MARIA pixels"
              onStroke={(cell, phase) => {
                if (selection.selecting) return selection.onStroke(cell, phase);
                if (cell) strokeStep(phase, (before) => paintSprite(before.asset, before.frame, before.tool, before.pen, cell.x, cell.y));
              }}
            />
            <SelectionFrame rect={selection.rect} cellWidth={cellSize * canvas.cellAspect} cellHeight={cellSize} />
            </div>
            {(asset.cellCols > 1 || asset.cellRows > 1) && (
              <div
                className="maria-cell-guides"
                style={{ backgroundSize: `${(8 / (canvas.columns === g.artWidth ? 1 : 2)) * cellSize * canvas.cellAspect}px ${8 * cellSize}px` }}
              />
            )}
          </div>
          <p className="workshop-statusline" data-testid="atari7800-status-line">
            <span>{state.activity}</span>
            <span className="muted">{`Frame ${state.frame + 1}`}</span>
            <span className="muted">{coverageText(asset, frame)}</span>
            <span className="muted">{`${frame.flat().filter(Boolean).length} filled`}</span>
          </p>
          <h3>
            Sprite palette <span className="muted">{`Palette ${asset.palette}`}</span>
          </h3>
          <div className="workshop-tools" role="radiogroup" aria-label="Sprite palette">
            {table.map((row, t) => (
              <button
                key={t}
                type="button"
                role="radio"
                aria-checked={asset.palette === t}
                title={`Use shared palette ${t}`}
                className={`button${asset.palette === t ? ' is-active' : ''}`}
                onClick={() => {
                  if (stateRef.current.asset.palette !== t) edit({ ...stateRef.current.asset, palette: t }, { activity: `Sprite selects shared palette ${t}` });
                }}
              >
                {`Palette ${t}`}
                {row.slice(1).map((byte, i) => (
                  <span key={i} className="nes-swatch" style={{ background: mariaColour(byte) }} />
                ))}
              </button>
            ))}
          </div>
          <p className="field-help">The shape stores only this slot number. SPRITE_PALETTE writes it when the object is moved; the colours themselves live in the shared table below.</p>
          <h3>
            Project colour RAM <span className="muted">Background + 8 × 3 colours</span>
          </h3>
          <MariaColourRam table={table} backgroundHelp={BACKGROUND_HELP} onChange={changeTable} />
          <p className="field-help">
            {sharedPalettes
              ? "This table belongs to the project, not to this sprite: it is the same colour RAM the tile map editor uses, so a colour changed here also changes the tile map's colours and the bytes the game's generator reads. The background is one register shared by all eight palettes, so it is edited once above the rows."
              : 'These eight palettes are stored in this sprite file. Open a project to share one table with the tile map editor.'}
          </p>
          <p className="field-help">
            {kernel
              ? `${asset.mode} makes a fetched cell one of the palette's entries, and 0 is transparent (or, in 160B, the background at entry 0). A pixel's value is the entry it reads: 1 is the first colour, 2 the second, 3 the third. ${
                  pens.length === 2
                    ? '320A/320C read one bit per pixel, so only entry 2 is reachable: the panel offers two values.'
                    : `That is why a kernel asset stores an entry per pixel instead of a toggle, and why the canvas draws ${g.aspect === 1 ? 'square pixels' : `${g.aspect}:1 pixels`}.`
                }`
              : 'SPRITE_COLORS_PER_SPRITE is 1 on the Atari 7800, so an 8 × 8 one-bit shape shows one entry of whichever palette it selects: in 160A a lit pixel reads entry 2. All four entries are still saved and exported, because they are real palette state.'}
          </p>
        </div>
        <aside className="workshop-inspector">
          <h3>
            MARIA preview <span className="muted">{`${g.screenWidth} × ${g.screenHeight} screen px`}</span>
          </h3>
          <div className="maria-preview" style={{ width: 128, height: previewHeight }}>
            <PixelGrid width={previewColumns} height={g.artHeight} cells={preview} colours={colours} cellSize={previewCellHeight} cellAspect={128 / previewColumns / previewCellHeight} label="MARIA preview" />
          </div>
          <PlaybackButtons playing={playback.playing} onPlay={playback.play} onStop={playback.stop} />
          <h3>
            {kernel ? 'Kernel row data' : 'MARIA sprite data'} <span className="muted">{kernel ? `${g.frameBytes} bytes` : '8 bytes'}</span>
          </h3>
          <textarea className="text-input byte-field" readOnly rows={4} aria-label={kernel ? 'Kernel row data' : 'MARIA sprite data'} value={hexByteList(bytes)} />
          <p className="field-help">{`First row: ${hexByteList(firstRow)}`}</p>
          {animations.length > 0 && (
            <p className="field-help">
              {`${animations.length} animation(s) stored: ${animations.map((a) => `${a.name} (${a.frames.length} frames at ${a.fps} fps)`).join(', ')}. This editor loads and saves them unchanged; it does not edit them yet.`}
            </p>
          )}
          <p className="workshop-status" role="status">
            {state.status}
          </p>
          <p className="field-help">
            {kernel
              ? `Each frame exports ${g.frameBytes} bytes: ${g.bytesPerRow} byte(s) per scanline, ${g.artHeight} scanline(s). The object header's width field is ${g.bytesPerRow} and the zone header's low nibble is ${g.screenHeight - 1}. The include also writes _MODE, _BYTES_PER_ROW, _SCANLINES, _SCREEN_W, _SCREEN_H, _W, _H, _ROW_BYTES, _FRAME_BYTES and _DEPTH so a display list never hardcodes them.`
              : 'Each frame exports 8 bytes, one per row, bit 7 leftmost. The shape carries no colour: the include saves the selected palette and one shared palette loader, because two loaders in one program would fight over the same chip registers.'}
          </p>
          {kernel && <p className="field-help">{`${mode.name}: ${mode.note}`}</p>}
        </aside>
      </div>
      {newDialog && (
        <NewSpriteDialog
          onCancel={() => setNewDialog(false)}
          onCreate={async (name, options) => {
            if (await props.onCreateSprite?.(name, options)) setNewDialog(false);
          }}
        />
      )}
      {exportOpen && (
        <SpriteSetExportDialog<Atari7800Sprite>
          texts={{
            eyebrow: 'Atari 7800 Sprite Workshop',
            text: 'Select the Atari 7800 sprites to place together in one .cbi include.',
            defaultName: 'atari7800-sprites.cbi',
            group: 'Atari 7800 sprites to include',
            none: 'No Atari 7800 sprite projects are available.',
            loadError: 'Could not load Atari 7800 sprite export options: ',
            noneTicked: NO_ATARI7800_SPRITE_TICKED,
            exportLabel: 'Export Include',
            needsTick: false,
          }}
          current={asset}
          describe={(source) => describeExportSource(source.project)}
          build={buildAtari7800SpriteInclude}
          host={props}
          onCancel={() => setExportOpen(false)}
          onExported={(file) => {
            setExportOpen(false);
            setStatus(`Exported ${file}`);
          }}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={atari7800PictureChoices(stateRef.current.asset, (props.loadedFileName ?? 'sprite').replace(/\..*$/, ''), stateRef.current.frame, colours)}
          aspect={MARIA_PIXEL_ASPECT}
          onCancel={() => setPictureExport(false)}
          onDone={(message) => {
            setPictureExport(false);
            commit({ ...stateRef.current, activity: message });
          }}
        />
      )}
    </section>
  );
}
