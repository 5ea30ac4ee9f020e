// The NES Tilemap Editor: CHR patterns, four background palettes and metatiles painted onto
// a map, with the 2 × 2 palette check and its repair. Every change of the map passes edit(),
// which records an undo step first.
import { useMemo, useRef, useState } from 'react';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { PixelGrid } from '../../common/PixelGrid';
import { downloadText } from '../../common/download';
import { hexByte } from '../../common/hex-bytes';
import { NES_COLOURS, nesColour, nesColourChoice } from '../../common/nes-colours';
import { submitNewAssetName } from '../frame/new-asset-name';
import type { WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import './tilemap-workshop.css';
import { ChrSheet } from './ChrSheet';
import { emptyCellBlock, rgbaWord } from './map-render';
import { MapSizeFields } from './MapSizeFields';
import { MetatileMapViewControls } from './MapViewControls';
import { paletteCheck } from './nes-tile-layout';
import * as model from './nes-tilemap-editor-model';
import { readNesTileMap, serialiseNesTileMap, paletteColour, type NesTileMap } from './nes-tilemap-format';
import { buildNesTileMapInclude } from './nes-tilemap-include';
import { TileMapCanvas } from './TileMapCanvas';
import { METATILE_SIZES, mapCellPixels, placedCount } from './tilemap-model';
import { TileMapExportDialog } from './TileMapExportDialog';
import { useTileMapWorkshop } from './use-tilemap-workshop';
import { FitReportLine, FitReportMarks } from '../image/FitReportMarks';
import type { FitReport } from '../image/fit';
import { usePictureImport } from '../image/use-picture-import';
import { importImageToNesMap } from './nes-image-import';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { NES_PIXEL_ASPECT, nesMapPicture } from './nes-map-picture';
import { SelectionFrame } from '../../common/use-pixel-selection';
import { MapToolButtons, useMapSelection } from './map-selection';

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;
const two = (value: number) => value.toString(16).toUpperCase().padStart(2, '0');
const EMPTY = emptyCellBlock(rgbaWord('#15171d'));

function ColourChooser({ label, value, onChange }: { label: string; value: number; onChange(colour: number): void }) {
  return (
    <select className="text-input nes-colour-chooser" aria-label={label} value={value} style={{ borderLeft: `14px solid ${nesColour(value).rgb}` }} onChange={(event) => onChange(Number(event.target.value))}>
      {NES_COLOURS.map((colour) => (
        <option key={colour.index} value={colour.index}>
          {nesColourChoice(colour.index)}
        </option>
      ))}
    </select>
  );
}

export default function NesTileMapWorkshop(props: WorkshopProps<NesTileMap>) {
  const { actions, state, stateRef, commit, edit, stroke } = useTileMapWorkshop<NesTileMap, model.NesMapState>({
    props,
    loaded: model.loadedNesState,
    serialise: serialiseNesTileMap,
    read: readNesTileMap,
    kind: 'tile map',
    downloadName: 'nes-tilemap.nestilemap.json',
    restored: (current, map) => ({ ...current, map, selectedMetatile: map.metatiles.some((m) => m.id === current.selectedMetatile) ? current.selectedMetatile : map.metatiles[0].id }),
    // Each opening reloads from the host's asset, as does a new asset while open.
    reloadOnOpen: true,
  });

  const { map } = state;
  const layer = map.layers[0];
  const selection = useMapSelection(props.isOpen, 'nes-tilemap', stateRef, edit, commit);
  const previews = useMemo(() => model.nesMetatilePreviews(map), [map.tiles, map.metatiles, map.palettes]);
  const check = useMemo(() => paletteCheck(map), [map.layers, map.metatiles]);
  const selected = model.selectedMetatileOf(state);
  const viewRef = useRef<HTMLDivElement>(null);
  const [newDialog, setNewDialog] = useState(false);
  const [exportDialog, setExportDialog] = useState<{ name: string; error: string | null; busy: boolean } | null>(null);
  const [pictureReport, setPictureReport] = useState<FitReport | null>(null);
  const [pictureExport, setPictureExport] = useState(false);
  const pictures = usePictureImport(
    props.isOpen,
    (image, name) => {
      const { map: imported, report } = importImageToNesMap(stateRef.current.map, image);
      setPictureReport(report);
      const layer0 = imported.layers[0];
      edit((current) => ({ ...current, tab: 'map', map: imported, selectedMetatile: imported.metatiles[0].id, activity: `Imported ${name}: ${layer0.width} × ${layer0.height} cells, ${imported.chrCount} CHR tiles, ${imported.metatiles.length} metatiles` }));
    },
    (message) => commit({ ...stateRef.current, activity: message }),
  );

  const submitExport = async () => {
    if (!exportDialog) return;
    const typed = exportDialog.name;
    if (typed.trim() === '' || /[\\/]/.test(typed) || typed.includes('..')) {
      setExportDialog({ ...exportDialog, error: 'Enter a valid include name without folder traversal.' });
      return;
    }
    const name = /\.cbi$/i.test(typed) ? typed : `${typed}.cbi`;
    const built = buildNesTileMapInclude(stateRef.current.map);
    if (!built.ok) {
      setExportDialog({ ...exportDialog, error: built.error });
      return;
    }
    setExportDialog({ ...exportDialog, busy: true, error: null });
    const path = props.onExportInclude ? await props.onExportInclude(name, built.include.text) : (downloadText(name, built.include.text), name);
    if (!path) {
      setExportDialog((current) => current && { ...current, busy: false });
      return;
    }
    setExportDialog(null);
    const repaired = built.include.repairedGroups > 0 ? ` · repaired ${built.include.repairedGroups} NES palette groups` : '';
    const warnings = built.include.warnings.length > 0 ? ` · ${built.include.warnings.join(' ')}` : '';
    commit({ ...stateRef.current, status: `Exported ${fileName(path)}`, activity: `Exported ${name}${repaired}${warnings}` });
  };

  const tab = (key: model.NesTab, label: string) => (
    <button type="button" role="tab" aria-selected={state.tab === key} className={`button${state.tab === key ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, tab: key })}>
      {label}
    </button>
  );
  const metatileList = (detail: (m: (typeof map.metatiles)[number]) => string) => (
    <div className="metatile-list" role="listbox" aria-label="Metatiles">
      {map.metatiles.map((metatile) => (
        <button
          key={metatile.id}
          type="button"
          role="option"
          aria-selected={metatile.id === selected.id}
          className={`metatile-entry${metatile.id === selected.id ? ' is-active' : ''}`}
          onClick={() => commit({ ...stateRef.current, selectedMetatile: metatile.id, tool: 'paint', activity: `Selected ${metatile.name}` })}
        >
          <PixelGrid width={8} height={8} cells={Array.from(previews.get(metatile.id) ?? [], (_, i) => i)} colours={Array.from(previews.get(metatile.id) ?? [], wordToHex)} cellSize={3} />
          <span>
            <strong>{metatile.name}</strong>
            <span className="muted">{detail(metatile)}</span>
          </span>
        </button>
      ))}
    </div>
  );
  const chrColours = [0, 1, 2, 3].map((value) => nesColour(paletteColour(map.palettes, 0, value)).rgb);

  return (
    <section className="workshop tilemap-workshop" aria-label="NES Tilemap Editor" data-testid="workshop-nesTiles" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Nintendo Entertainment System</span>
          <h2>NES Tilemap Editor</h2>
          <p className="muted">Design 2bpp CHR patterns and assemble them into scrolling background maps.</p>
        </div>
        <WorkshopActions
          {...actions}
          labels={{ create: 'New NES tile map', open: 'Open NES tile map', save: 'Save NES tile map', export: 'Export NES include' }}
          canCreate={!!props.onCreateTileMap}
          onCreate={() => setNewDialog(true)}
          accept=".json,.nestilemap.json,application/json"
          onExport={() => setExportDialog({ name: 'scrolling-background.cbi', error: null, busy: false })}
          onImportPicture={pictures.importFile}
          onExportPicture={() => setPictureExport(true)}
        />
      </header>
      <div className="tilemap-frame">
        <div className="workshop-tools" role="tablist" aria-label="Editor tabs">
          {tab('map', 'Map canvas')}
          {tab('metatile', 'Metatile editor')}
          {tab('chr', 'CHR tile editor')}
        </div>
        {state.tab !== 'chr' && (
          <div className="tilemap-check" data-testid="nes-palette-check">
            {!check.ok ? (
              <span className="asset-dialog-error">{check.error}</span>
            ) : check.conflicts > 0 ? (
              <>
                <strong>{`${check.conflicts} groups need fixing`}</strong>
                <span className="muted">NES hardware shares one palette across each 2 × 2 tile group.</span>
                <button type="button" className="button primary" onClick={() => edit(model.applyNesSafeLayout)}>
                  Apply NES-safe layout
                </button>
              </>
            ) : (
              <>
                <strong>NES-compatible</strong>
                <span className="muted">Every 2 × 2 tile group uses one background palette. Export is ready.</span>
              </>
            )}
          </div>
        )}
        <div className="workshop-body">
          <aside className="workshop-side">
            {state.tab === 'map' ? (
              <>
                <h3>Metatiles</h3>
                <p className="field-help">Choose a metatile, then paint it onto the map.</p>
                {metatileList((m) => `${m.width} × ${m.height} · palette ${m.palette}`)}
              </>
            ) : (
              <>
                <h3>
                  CHR patterns <span className="muted">256 · 2bpp</span>
                </h3>
                <p className="field-help">Stable preview · metatiles apply their own palette</p>
                <ChrSheet tiles={map.tiles} colours={chrColours} selected={state.selectedTile} onSelect={(tile) => commit({ ...stateRef.current, selectedTile: tile, activity: `Selected tile ${two(tile)}` })} />
              </>
            )}
          </aside>
          <div className="workshop-centre" ref={viewRef}>
            {state.tab === 'map' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{`${layer.name} layer`}</strong>
                  <span className="muted">{`${layer.width} × ${layer.height} metatiles`}</span>
                  <span className="muted">{state.tool === 'erase' ? 'Erase' : selected.name}</span>
                  <MetatileMapViewControls
                    grid={state.grid}
                    zoom={state.zoom}
                    width={layer.width}
                    height={layer.height}
                    view={viewRef}
                    onChange={(change) => commit({ ...stateRef.current, ...change })}
                  />
                  <MapSizeFields width={layer.width} height={layer.height} maxWidth={256} maxHeight={120} onResize={(w, h) => edit((current) => model.resizeMap(current, w, h))} />
                </div>
                <div className="tilemap-scroll">
                  <TileMapCanvas
                    layer={layer}
                    previews={previews}
                    empty={EMPTY}
                    zoom={state.zoom}
                    grid={state.grid}
                    describe={({ x, y }) => {
                      const id = layer.cells[y * layer.width + x];
                      const name = map.metatiles.find((m) => m.id === id)?.name;
                      return `${layer.name} ${x}, ${y} · ${name ?? 'Empty'}`;
                    }}
                    onStroke={(cell, phase) => {
                      if (selection.selecting) return selection.onStroke(cell, phase);
                      if (!cell) return;
                      stroke(phase, (current) => model.paintMap(current, [cell]));
                    }}
                  >
                    <FitReportMarks report={pictureReport} scale={mapCellPixels(state.zoom) / 8} />
                    <SelectionFrame rect={selection.rect} cellWidth={mapCellPixels(state.zoom)} cellHeight={mapCellPixels(state.zoom)} />
                  </TileMapCanvas>
                </div>
                <FitReportLine report={pictureReport} onDismiss={() => setPictureReport(null)} />
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">{`${placedCount(layer)} placed · ${Math.round(state.zoom * 100)}% view`}</span>
                </p>
              </>
            )}
            {state.tab === 'chr' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{`CHR tile ${two(state.selectedTile)}`}</strong>
                  <span className="muted">8 × 8 pixels · 2bpp</span>
                  <span className="muted">{`Pixel value ${state.pixelValue} · ${hexByte(paletteColour(map.palettes, 0, state.pixelValue))}`}</span>
                </div>
                <div className="workshop-tools" role="radiogroup" aria-label="Pixel value">
                  {[0, 1, 2, 3].map((value) => (
                    <button key={value} type="button" role="radio" aria-checked={state.pixelValue === value} className={`button${state.pixelValue === value ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, pixelValue: value })}>
                      <span className="nes-swatch" style={{ background: chrColours[value] }} /> {value}
                    </button>
                  ))}
                </div>
                <PixelGrid
                  width={8}
                  height={8}
                  cells={map.tiles[state.selectedTile].flat()}
                  colours={chrColours}
                  cellSize={36}
                  gridLines
                  label="CHR tile"
                  onStroke={(cell, phase) => {
                    if (!cell) return;
                    stroke(phase, (current) => model.paintChrPixel(current, cell.x, cell.y));
                  }}
                />
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">Click or drag to paint the selected colour</span>
                </p>
              </>
            )}
            {state.tab === 'metatile' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{selected.name}</strong>
                  <span className="muted">{`${selected.width} × ${selected.height} CHR tiles`}</span>
                  <span className="muted">{`Click a cell to place tile ${two(state.selectedTile)}`}</span>
                </div>
                <div className="metatile-cells" style={{ gridTemplateColumns: `repeat(${selected.width}, 72px)` }}>
                  {selected.cells.map((tile, index) => (
                    <button key={index} type="button" className="metatile-cell" aria-label={`Cell ${index + 1}: tile ${two(tile)}`} onClick={() => edit((current) => model.placeTileInMetatile(current, index))}>
                      <PixelGrid width={8} height={8} cells={map.tiles[tile].flat()} colours={[0, 1, 2, 3].map((v) => nesColour(paletteColour(map.palettes, selected.palette, v)).rgb)} cellSize={7} />
                      <span>{two(tile)}</span>
                    </button>
                  ))}
                </div>
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">Use the CHR palette to choose a tile</span>
                </p>
              </>
            )}
          </div>
          <aside className="workshop-inspector">
            {state.tab === 'metatile' && (
              <>
                <h3>Metatiles</h3>
                {metatileList((m) => `${m.width} × ${m.height} · palette ${m.palette}`)}
                <div className="workshop-tools">
                  <button type="button" className="button" onClick={() => edit(model.newMetatile)}>
                    + New metatile
                  </button>
                  <button type="button" className="button" disabled={map.metatiles.length <= 1} onClick={() => edit(model.deleteSelectedMetatile)}>
                    Delete selected
                  </button>
                </div>
                <label className="field-title">
                  Name
                  <input className="text-input" value={selected.name} onChange={(event) => edit((current) => model.renameMetatile(current, event.target.value))} />
                </label>
                <label className="field-title">
                  Size
                  <select
                    className="text-input"
                    value={`${selected.width}x${selected.height}`}
                    onChange={(event) => {
                      const [w, h] = event.target.value.split('x').map(Number);
                      edit((current) => model.resizeMetatile(current, w, h));
                    }}
                  >
                    {METATILE_SIZES.map(([w, h]) => (
                      <option key={`${w}x${h}`} value={`${w}x${h}`}>{`${w} × ${h}`}</option>
                    ))}
                  </select>
                </label>
                <label className="field-title">
                  Attribute palette
                  <select className="text-input" value={selected.palette} onChange={(event) => edit((current) => model.setMetatilePalette(current, Number(event.target.value)))}>
                    {[0, 1, 2, 3].map((p) => (
                      <option key={p} value={p}>{`Palette ${p}`}</option>
                    ))}
                  </select>
                </label>
                <h3>
                  Background palettes <span className="muted">4 × 4 colours</span>
                </h3>
                <p className="field-help">Choose any NES PPU colour for each slot. Colour 0 is shared by all four background palettes.</p>
                <label className="field-title">
                  Universal background
                  <ColourChooser label="Universal background" value={map.palettes[0][0]} onChange={(colour) => edit((current) => model.setUniversalBackground(current, colour))} />
                </label>
                {map.palettes.map((palette, p) => (
                  <div key={p} className="nes-palette-row">
                    <span className="field-title">
                      {`Palette ${p}`} <span className="muted">{palette.map(hexByte).join(' · ')}</span>
                    </span>
                    <span className="muted">shared</span>
                    {[1, 2, 3].map((entry) => (
                      <ColourChooser key={entry} label={`Palette ${p} colour ${entry}`} value={palette[entry]} onChange={(colour) => edit((current) => model.setPaletteColour(current, p, entry, colour))} />
                    ))}
                  </div>
                ))}
              </>
            )}
            {state.tab === 'map' && (
              <MapToolButtons tool={state.tool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, tool })} />
            )}
            <p className="workshop-status" role="status">
              {state.status}
            </p>
            <p className="field-help">Build 8 × 8 CHR patterns first, then use the map canvas to paint metatiles. The export includes NES attribute bytes for scrolling backgrounds.</p>
          </aside>
        </div>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="NES Tilemap Editor"
          title="New Tile Map"
          text="Create and save a blank CHR-backed background map in the current project."
          fieldLabel="Tile map name"
          initialName="scrolling-background.nestilemap.json"
          submitLabel="Create Tile Map"
          onCancel={() => setNewDialog(false)}
          onSubmit={submitNewAssetName('tile map', props.onCreateTileMap, () => setNewDialog(false))}
        />
      )}
      {exportDialog && (
        <TileMapExportDialog
          eyebrow="NES Tilemap Editor"
          title="Export background include"
          listSubject="NES background includes"
          name={exportDialog.name}
          onNameChange={(name) => setExportDialog({ ...exportDialog, name, error: null })}
          nameNote="Type a new name below, or choose an existing .cbi file. The .cbi extension is added automatically."
          loadNames={props.onLoadExportNames}
          error={exportDialog.error}
          busy={exportDialog.busy}
          onCancel={() => setExportDialog(null)}
          onExport={() => void submitExport()}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={[
            {
              label: 'Whole map',
              name: `${map.name}.png`,
              picture: () => {
                const drawn = nesMapPicture(stateRef.current.map);
                if (!drawn.ok) throw new Error(drawn.error);
                return drawn.picture;
              },
            },
          ]}
          aspect={NES_PIXEL_ASPECT}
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

function wordToHex(word: number): string {
  const r = word & 0xff;
  const g = (word >> 8) & 0xff;
  const b = (word >> 16) & 0xff;
  return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
}
