// The Atari 7800 Tilemap Editor: one-bit MARIA tiles with a palette and a collision each,
// stamps, and 40 × 24 screens with markers, every row showing what its palette runs cost
// the display list. Map edits pass edit(), which records an undo step first; palette edits
// change the project's shared table and are not undone.
import { useEffect, useMemo, useRef, useState } from 'react';
import { ImportRowsDialog } from '../../common/ImportRowsDialog';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { PixelGrid } from '../../common/PixelGrid';
import { downloadText } from '../../common/download';
import { MARIA_PREVIEW, mariaColour, mariaLongForm, mariaText } from '../../common/maria-colours';
import { checkIncludeName } from '../c64-sprite/sprite-include';
import { submitNewAssetName } from '../frame/new-asset-name';
import type { WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import '../tilemap/tilemap-workshop.css';
import { MapViewControls } from '../tilemap/MapViewControls';
import { TileMapExportDialog } from '../tilemap/TileMapExportDialog';
import { useTileMapWorkshop } from '../tilemap/use-tilemap-workshop';
import './atari7800-tilemap-workshop.css';
import { overBudgetAlert, projectBudget, ROW_BUDGET } from './atari7800-budget';
import { tileBlocks, tileColour } from './atari7800-map-render';
import {
  COLLISION_LABELS,
  COLLISIONS,
  MARKER_INFO,
  MARKER_KINDS,
  MAX_TILES,
  readAtari7800TileMap,
  serialiseAtari7800TileMap,
  type Atari7800TileMap,
  type Collision,
} from './atari7800-tilemap-format';
import { buildAtari7800TileMapInclude, includeSymbol } from './atari7800-tilemap-include';
import * as model from './atari7800-tilemap-editor-model';
import { Atari7800MapCanvas, mapCellSize } from './Atari7800MapCanvas';
import { useAtari7800MapSelection } from './atari7800-map-selection';
import { PenToolButtons, SelectionFrame } from '../../common/use-pixel-selection';
import type { FitReport, RgbaImage } from '../image/fit';
import { PicturePreview } from '../image/PicturePreview';
import { usePictureImport } from '../image/use-picture-import';
import { importImageToAtari7800Screen } from './atari7800-image-import';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { screenPicture } from './atari7800-map-render';
import { MARIA_PIXEL_ASPECT } from '../atari7800-sprite/atari7800-sprite-image-import';

const ZOOM = { min: 0.5, max: 3, step: 0.25 };
const MAP_TOOLS = [
  ['paint', '✎ Paint'],
  ['erase', '⌫ Erase'],
  ['marker', '◆ Marker'],
] as const;
const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;
const clampZoom = (zoom: number) => Math.min(ZOOM.max, Math.max(ZOOM.min, zoom));

/** The colour picker open: the background, or colour c of palette p. */
type Picker = { kind: 'background' } | { kind: 'colour'; palette: number; colour: number };

export default function Atari7800TileMapWorkshop(props: WorkshopProps<Atari7800TileMap>) {
  const { sharedPalettes } = props;
  const [picker, setPicker] = useState<Picker | null>(null);
  const { actions, state, stateRef, commit, edit, stroke } = useTileMapWorkshop<Atari7800TileMap, model.EditorState>({
    props,
    loaded: (map, status) => model.loadedState(map, sharedPalettes, status),
    serialise: serialiseAtari7800TileMap,
    // Compact text is enough to tell a change, and half the work of the file's own form.
    changeText: (map) => JSON.stringify(map),
    read: readAtari7800TileMap,
    kind: 'Atari 7800 tile map',
    downloadName: 'tilemap.atari7800tilemap.json',
    restored: (current, map) => {
      const restored = model.restoredMap(current, map);
      return {
        ...current,
        map: restored,
        screen: Math.min(current.screen, restored.screens.length - 1),
        tile: Math.min(current.tile, restored.tiles.length - 1),
        stamp: restored.stamps.some((s) => s.id === current.stamp) ? current.stamp : (restored.stamps[0]?.id ?? null),
        armedDelete: null,
        armedClear: null,
        alert: null,
      };
    },
    // Each opening reloads from the host's asset, as does a new asset while open.
    reloadOnOpen: true,
    // Saves while hidden too: a palette change from the other workshop reaches this file
    // only through this copy, which the host leaves alone while it is the current file.
    saveWhileHidden: true,
    onLoad: () => setPicker(null),
  });

  const selection = useAtari7800MapSelection(props.isOpen && state.tab === 'map', stateRef, edit, commit);

  // The project's table changed in the other workshop: follow it, shown or hidden.
  useEffect(() => {
    if (sharedPalettes && JSON.stringify(sharedPalettes) !== JSON.stringify(stateRef.current.palettes)) commit(model.followSharedPalettes(stateRef.current, sharedPalettes));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sharedPalettes]);
  const changePalettes = (change: (current: model.EditorState) => model.EditorState) => {
    const next = change(stateRef.current);
    commit(next);
    props.onSharedPalettesChange?.(next.palettes);
  };

  const { map, palettes } = state;
  const budget = useMemo(() => projectBudget(map), [map.screens, map.tiles]);
  const blocks = useMemo(() => tileBlocks(map.tiles, palettes), [map.tiles, palettes]);
  const screen = model.activeScreen(state);
  const screenIndex = map.screens.indexOf(screen);
  const screenBudget = budget.screens[screenIndex];
  const tile = map.tiles[state.tile] ?? map.tiles[0];
  const stamp = model.selectedStamp(state);
  const background = mariaColour(palettes[0][0]);
  const placed = screen.cells.filter((cell) => cell !== null).length;

  const viewRef = useRef<HTMLDivElement>(null);
  const [newDialog, setNewDialog] = useState(false);
  const [pictureExport, setPictureExport] = useState(false);
  const [pictureImport, setPictureImport] = useState<{ picture: RgbaImage; report: FitReport; name: string } | null>(null);
  const pictures = usePictureImport(
    props.isOpen,
    (image, name) => {
      const now = stateRef.current;
      const { map: imported, report } = importImageToAtari7800Screen(now.map, now.screen, now.palettes, image);
      setPictureImport({ picture: image, report, name });
      const target = imported.screens[now.screen];
      edit((current) => ({ ...current, map: imported, tab: 'map', activity: `Imported ${name} into ${target.name}: ${target.width} × ${target.height} tiles, ${imported.tiles.length} tiles in the map` }));
    },
    (message) => commit({ ...stateRef.current, activity: message }),
  );
  const [importDialog, setImportDialog] = useState<number | null>(null);
  const [exportDialog, setExportDialog] = useState<{ name: string; error: string | null; busy: boolean } | null>(null);
  const [markerAt, setMarkerAt] = useState({ column: 1, row: 1 });

  const submitExport = async () => {
    if (!exportDialog) return;
    const checked = checkIncludeName(exportDialog.name);
    if (!checked.ok) {
      setExportDialog({ ...exportDialog, error: checked.error });
      return;
    }
    const name = checked.name;
    const include = buildAtari7800TileMapInclude(stateRef.current.map, name);
    setExportDialog({ ...exportDialog, busy: true, error: null });
    const path = props.onExportInclude ? await props.onExportInclude(name, include) : (downloadText(name, include), name);
    if (!path) {
      setExportDialog((current) => current && { ...current, busy: false });
      return;
    }
    setExportDialog(null);
    commit({ ...stateRef.current, status: `Exported ${fileName(path)}`, activity: `Exported ${name}` });
  };

  const tab = (key: model.Tab) => (
    <button
      key={key}
      type="button"
      role="tab"
      aria-selected={state.tab === key}
      className={`button${state.tab === key ? ' is-active' : ''}`}
      onClick={() => commit({ ...stateRef.current, tab: key, activity: `${model.TAB_LABELS[key]} mode` })}
    >
      {model.TAB_LABELS[key]}
    </button>
  );
  const tilePreview = (id: number, size: number) => {
    const t = map.tiles[id];
    return <PixelGrid width={8} height={8} cells={t.pixels.flat()} colours={[background, tileColour(palettes, t.palette)]} cellSize={size} />;
  };
  const swatch = (label: string, title: string, value: number, open: Picker) => (
    <button type="button" className="a7800-swatch" aria-label={label} title={title} style={{ background: mariaColour(value) }} onClick={() => setPicker(open)} />
  );
  const pickerValue = picker ? (picker.kind === 'background' ? palettes[0][0] : palettes[picker.palette][picker.colour]) : 0;
  const choose = (value: number) => {
    if (!picker) return;
    const chosen = picker;
    setPicker(null);
    changePalettes((current) => (chosen.kind === 'background' ? model.setBackground(current, value) : model.setPaletteColour(current, chosen.palette, chosen.colour, value)));
  };
  const pickerRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!picker) return;
    const press = (event: PointerEvent) => {
      if (pickerRef.current && !pickerRef.current.contains(event.target as Node)) setPicker(null);
    };
    const key = (event: KeyboardEvent) => event.key === 'Escape' && setPicker(null);
    window.addEventListener('pointerdown', press, true);
    window.addEventListener('keydown', key);
    return () => {
      window.removeEventListener('pointerdown', press, true);
      window.removeEventListener('keydown', key);
    };
  }, [picker]);

  const colourPanel = (
    <section aria-label="Project colour RAM">
      <h3>
        Project colour RAM <span className="muted">Background + 8 × 3 colours</span>
      </h3>
      <div className="a7800-palette-row">
        <span className="field-title">Background</span>
        {swatch('Background', `The one background register ($20), shared by every palette · ${mariaLongForm(palettes[0][0])}`, palettes[0][0], { kind: 'background' })}
      </div>
      {palettes.map((row, p) => (
        <div key={p} className="a7800-palette-row">
          <span className="field-title">{`Palette ${p}`}</span>
          {[1, 2, 3].map((c) => (
            <span key={c}>{swatch(`Palette ${p} colour ${c}`, `Colour ${c} · ${mariaLongForm(row[c])}`, row[c], { kind: 'colour', palette: p, colour: c })}</span>
          ))}
        </div>
      ))}
      {picker && (
        <div ref={pickerRef} className="a7800-picker" role="dialog" aria-label="MARIA colours">
          <p className="field-help">
            {picker.kind === 'background'
              ? 'The background is one register at $20 that MARIA copies into all eight palettes: it is the colour an unlit tile pixel shows. It cannot differ per palette, so it is edited once here.'
              : `Colour ${picker.colour} of palette ${picker.palette}. Rows are hues, top to bottom, starting with the grey ramp; columns are luminance 0-15. Emulator NTSC preview; the export writes the byte.`}
          </p>
          <div className="a7800-picker-grid">
            {MARIA_PREVIEW.map((colour, byte) => (
              <button key={byte} type="button" aria-label={mariaLongForm(byte)} title={mariaLongForm(byte)} className={byte === pickerValue ? 'is-active' : ''} style={{ background: colour }} onClick={() => choose(byte)} />
            ))}
          </div>
        </div>
      )}
      <p className="field-help">
        An 8 × 8 one-bit MARIA tile in 320A shows the middle colour - palette entry 2, the $22 byte - of the palette it selects, so the colour a tile should be belongs there. The background above is the one register a run paints where no tile pixel is set, and the third colour is real palette state the richer MARIA object formats read.
      </p>
      <p className="field-help">
        {sharedPalettes
          ? "This table belongs to the project, not to this tile map: it is the same eight palettes the sprite workshop uses, so a colour changed here also changes the sprites' colours."
          : 'These eight palettes are stored in this tile map file. Open a project to share one table with the sprite workshop.'}
      </p>
    </section>
  );

  const tileBytes = budget.tileBytes;
  const budgetPanel = (
    <section aria-label="Budget" data-testid="a7800-budget">
      <h3>
        Budget <span className="muted">{map.name}</span>
      </h3>
      <p>
        <strong>{screenBudget.over ? 'Over budget' : 'Within budget'}</strong>{' '}
        <span className="muted">{`${screenBudget.busiestBytes} of 26 display-list bytes on the busiest row of ${screen.name}, leaving ${screenBudget.busiestRoom} sprite object(s).`}</span>
      </p>
      {(
        [
          [`Map bytes on ${screen.name}`, `${screenBudget.mapBytes} bytes`],
          ['Busiest row display-list bytes', `${screenBudget.busiestBytes} / ${ROW_BUDGET}`],
          ['Sprite headroom on that row', `${screenBudget.busiestRoom} sprites`],
          ['Tile bank ROM', `${budget.romBytes} bytes`],
        ] as const
      ).map(([label, value]) => (
        <div key={label} className="a7800-line">
          <span>{label}</span>
          <strong>{value}</strong>
        </div>
      ))}
      <p className="field-help">{`The program must set @OPTION TILE_ACTIVE_COUNT ${map.tiles.length} before TILE_BEGIN 1, 1. Tile 0 is never written, so the ${map.tiles.length} tile slots cost ${tileBytes} bytes of the ${budget.romBytes}.`}</p>
      {map.screens.map((s, i) => (
        <div key={i} className="a7800-line">{`${s.name}: map ${budget.screens[i].mapBytes} bytes · busiest row ${budget.screens[i].busiestBytes}/26 · ${budget.screens[i].busiestRoom} sprites`}</div>
      ))}
      {screenBudget.rows
        .filter((row) => row.over)
        .map((row) => (
          <p key={row.row} role="alert" className="a7800-alert">
            {overBudgetAlert(row)}
          </p>
        ))}
      {budget.warnings.length > 0 ? (
        <ul className="field-help">
          {budget.warnings.map((warning, i) => (
            <li key={i}>{warning}</li>
          ))}
        </ul>
      ) : (
        <p className="field-help">No warnings. Every screen fits its display-list rows.</p>
      )}
    </section>
  );

  const screensPanel = (
    <section aria-label="Screens">
      <h3>
        Screens <span className="muted">{`${screenIndex + 1} / ${map.screens.length}`}</span>
      </h3>
      <label className="field-title">
        Screen
        <select className="text-input" value={screenIndex} onChange={(event) => commit(model.selectScreen(stateRef.current, Number(event.target.value)))}>
          {map.screens.map((s, i) => (
            <option key={i} value={i}>{`${i + 1}. ${s.name}`}</option>
          ))}
        </select>
      </label>
      <label className="field-title">
        Name
        <input className="text-input" value={screen.name} onChange={(event) => edit((current) => model.renameScreen(current, event.target.value))} />
      </label>
      {(['Width', 'Height'] as const).map((label) => (
        <label key={label} className="tilemap-size-field">
          {label}
          <input
            className="text-input"
            type="number"
            min={1}
            max={label === 'Width' ? 40 : 24}
            value={label === 'Width' ? screen.width : screen.height}
            onChange={(event) => {
              const value = Number(event.target.value);
              if (!Number.isFinite(value) || event.target.value === '') return;
              edit((current) => model.resizeScreen(current, label === 'Width' ? value : screen.width, label === 'Height' ? value : screen.height));
            }}
          />
        </label>
      ))}
      <div className="workshop-tools">
        <button type="button" className="button" onClick={() => edit(model.addScreen)}>
          + Add screen
        </button>
        <button type="button" className="button" onClick={() => edit(model.duplicateScreen)}>
          Duplicate screen
        </button>
        <button type="button" className="button" disabled={map.screens.length <= 1} onClick={() => edit(model.deleteScreen)}>
          Delete screen
        </button>
        <button type="button" className="button" onClick={() => setImportDialog(state.tile > 0 ? state.tile : Math.min(1, map.tiles.length - 1))}>
          Import rows from text
        </button>
        <button type="button" className="button" onClick={() => edit(model.clearScreen)}>
          {state.armedClear === screenIndex ? 'Press again to clear' : 'Clear screen'}
        </button>
      </div>
      <p className="field-help">A screen may be smaller than 40 × 24; the rest of the tile area is left as it was, and the canvas shows it as unused.</p>
    </section>
  );
  const tilesPanel = (
    <section aria-label="Tiles">
      <h3>
        Tiles <span className="muted">{`${map.tiles.length} / 256`}</span>
      </h3>
      <p className="field-help">Tile 0 is blank. Choosing a tile takes the paint tool off any stamp.</p>
      <div className="metatile-list" role="listbox" aria-label="Tiles">
        {map.tiles.map((t, id) => (
          <button
            key={id}
            type="button"
            role="option"
            aria-selected={id === state.tile && !stamp}
            aria-label={`Tile ${id}, ${t.name}, palette ${t.palette}`}
            className={`metatile-entry${id === state.tile ? ' is-active' : ''}`}
            onClick={() => commit(model.selectTile(stateRef.current, id))}
          >
            {tilePreview(id, 3)}
            <span>
              <strong>{id}</strong>
              <span className="muted">{t.name}</span>
            </span>
          </button>
        ))}
      </div>
    </section>
  );
  const stampsPanel = (
    <section aria-label="Stamps">
      <h3>
        Stamps <span className="muted">{map.stamps.length}</span>
      </h3>
      <p className="field-help">Stamps are authoring sugar: they write plain tile IDs onto the map and are expanded on export.</p>
      {map.stamps.length === 0 ? (
        <p className="muted">No stamps yet.</p>
      ) : (
        <div className="metatile-list" role="listbox" aria-label="Stamps">
          {map.stamps.map((s) => (
            <button key={s.id} type="button" role="option" aria-selected={s.id === state.stamp} className={`metatile-entry${s.id === state.stamp ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, stamp: s.id, activity: `Selected ${s.name}` })}>
              {tilePreview(s.cells[0] ?? 0, 3)}
              <span>
                <strong>{s.name}</strong>
                <span className="muted">{`${s.width} × ${s.height} tiles`}</span>
              </span>
            </button>
          ))}
        </div>
      )}
    </section>
  );

  const subject = selection.selecting ? 'Select' : state.mapTool === 'marker' ? MARKER_INFO[state.markerKind].label : state.mapTool === 'erase' ? 'Erase' : stamp ? stamp.name : `Tile ${state.tile}`;
  const zoomBy = (steps: number) => commit({ ...stateRef.current, zoom: clampZoom(stateRef.current.zoom + steps * ZOOM.step) });
  const fit = () => {
    const box = viewRef.current?.getBoundingClientRect();
    if (!box) return;
    const scale = Math.min((box.width - 36) / (40 * 16), (Math.max(160, window.innerHeight - box.top - 80) - 4) / (24 * 16));
    commit({ ...stateRef.current, zoom: clampZoom(Math.floor(scale / ZOOM.step) * ZOOM.step) });
  };

  return (
    <section className="workshop tilemap-workshop" aria-label="Atari 7800 Tilemap Editor" data-testid="workshop-atari7800Tiles" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Atari 7800</span>
          <h2>Atari 7800 Tilemap Editor</h2>
          <p className="muted">Draw 8 × 8 one-bit MARIA tiles, give them shared palettes, and paint 40 × 24 indirect screens with their display-list runs.</p>
        </div>
        <WorkshopActions
          {...actions}
          labels={{ create: 'New tile map', open: 'Open tile map', save: 'Save tile map', export: 'Export tile map include' }}
          canCreate={!!props.onCreateTileMap}
          onCreate={() => setNewDialog(true)}
          accept=".json,.atari7800tilemap.json,application/json"
          onExport={() => setExportDialog({ name: 'level-map.cbi', error: null, busy: false })}
          onImportPicture={pictures.importFile}
          onExportPicture={() => setPictureExport(true)}
        />
      </header>
      <div className="tilemap-frame">
        <div className="workshop-tools" role="tablist" aria-label="Editor tabs">
          {(['map', 'tiles', 'stamps', 'markers'] as const).map(tab)}
        </div>
        <div className={`a7800-budget-bar${budget.warnings.length > 0 ? ' is-warning' : ''}`} data-testid="a7800-budget-status">
          {budget.warnings.length === 0 ? (
            <>
              <strong>Within budget</strong>
              <span className="muted">Every screen fits its 26-byte display-list rows, and the tile bank is inside the bank ROM.</span>
            </>
          ) : (
            <>
              <strong>{`${budget.warnings.length} warning(s)`}</strong>
              <span className="muted">{budget.warnings[0]}</span>
            </>
          )}
        </div>
        {state.alert && (
          <p role="alert" className="a7800-alert" data-testid="a7800-armed-alert">
            {state.alert}
          </p>
        )}
        <div className="workshop-body">
          <aside className="workshop-side">
            {state.tab === 'map' && (
              <>
                {screensPanel}
                {tilesPanel}
                {stampsPanel}
              </>
            )}
            {state.tab === 'tiles' && (
              <>
                {tilesPanel}
                <div className="workshop-tools">
                  <button type="button" className="button" disabled={map.tiles.length >= MAX_TILES} onClick={() => edit(model.addTile)}>
                    {`+ Add tile (${map.tiles.length} / 256)`}
                  </button>
                  <button type="button" className="button" disabled={state.tile === 0} onClick={() => edit(model.deleteTile)}>
                    {`Delete tile ${state.tile}`}
                  </button>
                </div>
                <p className="field-help">Tile 0 is the blank tile: an undefined bank slot reads as background, so the model refuses art there.</p>
              </>
            )}
            {state.tab === 'stamps' && stampsPanel}
            {state.tab === 'markers' && (
              <section aria-label="Marker placement">
                <h3>Place a marker</h3>
                {(['column', 'row'] as const).map((field) => (
                  <label key={field} className="tilemap-size-field">
                    {field === 'column' ? 'Column' : 'Row'}
                    <input className="text-input" type="number" min={1} max={field === 'column' ? screen.width : screen.height} value={markerAt[field]} onChange={(event) => setMarkerAt({ ...markerAt, [field]: Number(event.target.value) })} />
                  </label>
                ))}
                <label className="field-title">
                  Kind
                  <select className="text-input" value={state.markerKind} onChange={(event) => commit({ ...stateRef.current, markerKind: event.target.value as typeof state.markerKind })}>
                    {MARKER_KINDS.map((kind) => (
                      <option key={kind} value={kind}>
                        {MARKER_INFO[kind].label}
                      </option>
                    ))}
                  </select>
                </label>
                <button type="button" className="button" onClick={() => edit((current) => model.placeMarkerAt(current, markerAt.column, markerAt.row))}>
                  {`Place ${MARKER_INFO[state.markerKind].label}`}
                </button>
              </section>
            )}
          </aside>
          <div className="workshop-centre" ref={viewRef}>
            {state.tab === 'map' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{`${map.name} · ${screen.name}`}</strong>
                  <span className="muted">{`${screen.width} × ${screen.height} of 40 × 24 tiles`}</span>
                  <MapViewControls grid={state.grid} onGrid={(grid) => commit({ ...stateRef.current, grid })} zoom={state.zoom} onZoomStep={zoomBy} onFit={fit} />
                </div>
                {pictureImport && (
                  <PicturePreview picture={pictureImport.picture} report={pictureImport.report} title={`${pictureImport.name}, cut into tiles`} onDismiss={() => setPictureImport(null)} />
                )}
                <div className="tilemap-scroll">
                  <Atari7800MapCanvas
                    screen={screen}
                    budget={screenBudget}
                    blocks={blocks}
                    palettes={palettes}
                    background={background}
                    zoom={state.zoom}
                    grid={state.grid}
                    describe={({ x, y }) => {
                      const id = screen.cells[y * screen.width + x];
                      return `${screen.name} column ${x + 1}, row ${y + 1} · ${id === null ? 'empty' : `tile ${id} ${map.tiles[id]?.name ?? ''}`}`;
                    }}
                    onStroke={(cell, phase) => {
                      if (selection.selecting) return selection.onStroke(cell, phase);
                      if (!cell) return;
                      // The marker tool toggles once per press, never along a drag.
                      if (phase === 'move' && stateRef.current.mapTool === 'marker') return;
                      stroke(phase, (current) => model.applyMapTool(current, cell.x, cell.y));
                    }}
                    onClearCell={(cell) => edit((current) => model.applyMapTool(current, cell.x, cell.y, true))}
                    arrowsTaken={selection.rect !== null}
                  >
                    <SelectionFrame rect={selection.rect} cellWidth={mapCellSize(state.zoom)} cellHeight={mapCellSize(state.zoom)} />
                  </Atari7800MapCanvas>
                </div>
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">{`${placed} tiles · ${screen.markers.length} markers · ${Math.round(state.zoom * 100)}% view`}</span>
                </p>
              </>
            )}
            {state.tab === 'tiles' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{`Tile ${state.tile} · ${tile.name}`}</strong>
                  <span className="muted">8 × 8 one-bit MARIA pixels</span>
                  <span className="muted">{`Palette ${tile.palette} · ${mariaText(palettes[tile.palette][2])}`}</span>
                </div>
                <div className="workshop-tools" role="radiogroup" aria-label="Tile tools">
                  {(
                    [
                      ['draw', '✎ Draw'],
                      ['erase', '⌫ Erase'],
                      ['fill', '▧ Fill'],
                    ] as const
                  ).map(([tool, label]) => (
                    <button key={tool} type="button" role="radio" aria-checked={state.tileTool === tool} disabled={state.tile === 0} className={`button${state.tileTool === tool ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, tileTool: tool })}>
                      {label}
                    </button>
                  ))}
                  <button type="button" className="button" disabled={state.tile === 0} onClick={() => edit(model.clearTile)}>
                    Clear tile
                  </button>
                </div>
                <PixelGrid
                  width={8}
                  height={8}
                  cells={tile.pixels.flat()}
                  colours={[background, tileColour(palettes, tile.palette)]}
                  cellSize={36}
                  gridLines
                  label="Tile pixels"
                  onStroke={(cell, phase) => {
                    if (!cell) return;
                    stroke(phase, (current) => model.editTilePixel(current, cell.x, cell.y));
                  }}
                />
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">{`${tile.pixels.flat().filter((v) => v === 1).length} of 64 pixels lit`}</span>
                </p>
              </>
            )}
            {state.tab === 'stamps' &&
              (stamp ? (
                <>
                  <div className="workshop-toolbar">
                    <strong>{stamp.name}</strong>
                    <span className="muted">{`${stamp.width} × ${stamp.height} tiles`}</span>
                    <span className="muted">{`Painting tile ${state.tile}`}</span>
                  </div>
                  <div className="metatile-cells" style={{ gridTemplateColumns: `repeat(${stamp.width}, 64px)` }}>
                    {stamp.cells.map((id, index) => (
                      <button key={index} type="button" className="metatile-cell" aria-label={`Tile ${id}`} onClick={() => edit((current) => model.placeStampCell(current, index))}>
                        {tilePreview(id, 6)}
                        <span>{id}</span>
                      </button>
                    ))}
                  </div>
                  <p className="workshop-statusline">
                    <span>{state.activity}</span>
                    <span className="muted">Click a cell to place the active tile</span>
                  </p>
                </>
              ) : (
                <p className="muted">A stamp is a reusable arrangement of tiles. Add one to start.</p>
              ))}
            {state.tab === 'markers' && (
              <>
                <div className="workshop-toolbar">
                  <strong>{`${screen.name} markers`}</strong>
                  <span className="muted">{`${screen.markers.length} placed`}</span>
                  <span className="muted">{MARKER_INFO[state.markerKind].label}</span>
                </div>
                {screen.markers.length === 0 ? (
                  <p className="muted">{`No markers on ${screen.name}. Pick a kind and place one, or use the Marker tool on the Map canvas.`}</p>
                ) : (
                  <ul className="metatile-list">
                    {screen.markers.map((marker, i) => (
                      <li key={i} className="a7800-palette-row">
                        <strong>{MARKER_INFO[marker.kind].label}</strong>
                        <span className="muted">{`marker ${i + 1} · code ${MARKER_INFO[marker.kind].code}`}</span>
                        <label className="tilemap-size-field">
                          Column
                          <input className="text-input" type="number" min={1} max={screen.width} value={marker.x + 1} onChange={(event) => edit((current) => model.updateMarker(current, i, { x: Number(event.target.value) - 1 }))} />
                        </label>
                        <label className="tilemap-size-field">
                          Row
                          <input className="text-input" type="number" min={1} max={screen.height} value={marker.y + 1} onChange={(event) => edit((current) => model.updateMarker(current, i, { y: Number(event.target.value) - 1 }))} />
                        </label>
                        <label className="tilemap-size-field">
                          Kind
                          <select className="text-input" value={marker.kind} onChange={(event) => edit((current) => model.updateMarker(current, i, { kind: event.target.value as typeof marker.kind }))}>
                            {MARKER_KINDS.map((kind) => (
                              <option key={kind} value={kind}>
                                {MARKER_INFO[kind].label}
                              </option>
                            ))}
                          </select>
                        </label>
                        <button type="button" className="button" onClick={() => edit((current) => model.deleteMarker(current, i))}>
                          Delete
                        </button>
                      </li>
                    ))}
                  </ul>
                )}
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">Markers are written as x, y, kind triples at export</span>
                </p>
              </>
            )}
          </div>
          <aside className="workshop-inspector">
            {state.tab === 'map' && (
              <section aria-label="Tools">
                <h3>
                  Tools <span className="muted">{subject}</span>
                </h3>
                <div className="workshop-tools">
                  <PenToolButtons tools={MAP_TOOLS} tool={state.mapTool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, mapTool: tool })} />
                </div>
                {state.mapTool === 'marker' && !selection.selecting && (
                  <div className="workshop-tools">
                    {MARKER_KINDS.map((kind) => (
                      <button
                        key={kind}
                        type="button"
                        aria-pressed={state.markerKind === kind}
                        className={`button${state.markerKind === kind ? ' is-active' : ''}`}
                        title={`${MARKER_INFO[kind].label} exports as marker code ${MARKER_INFO[kind].code}`}
                        onClick={() => commit({ ...stateRef.current, markerKind: kind, activity: `${MARKER_INFO[kind].label} selected` })}
                      >
                        {MARKER_INFO[kind].label}
                      </button>
                    ))}
                  </div>
                )}
                <p className="field-help">Right-clicking a cell clears it. Erasing writes the blank tile, which is what an empty map cell means. The marker tool toggles one marker per cell and never touches the tile underneath. The Select tool copies, moves and turns tiles only; markers stay where they are. While it holds a selection, the arrow keys move the selection instead of the cell cursor.</p>
              </section>
            )}
            {state.tab === 'tiles' && (
              <section aria-label="Tile">
                <h3>
                  {`Tile ${state.tile}`} <span className="muted">{state.tile === 0 ? 'Blank tile' : 'Editable'}</span>
                </h3>
                {state.tile === 0 && <p className="a7800-alert">Tile 0 is the blank tile: the bank slot is never written, so it cannot hold art. Add a tile to draw a picture.</p>}
                <label className="field-title">
                  Name
                  <input className="text-input" value={tile.name} onChange={(event) => edit((current) => model.setTileFields(current, { name: event.target.value }))} />
                </label>
                <label className="field-title">
                  Palette
                  <select className="text-input" value={tile.palette} onChange={(event) => edit((current) => model.setTileFields(current, { palette: Number(event.target.value) }))}>
                    {palettes.map((row, p) => (
                      <option key={p} value={p}>{`Palette ${p} · ${row.map(mariaText).join(' ')}`}</option>
                    ))}
                  </select>
                </label>
                <label className="field-title">
                  Collision
                  <select className="text-input" value={tile.collision} onChange={(event) => edit((current) => model.setTileFields(current, { collision: event.target.value as Collision }))}>
                    {COLLISIONS.map((c) => (
                      <option key={c} value={c}>
                        {COLLISION_LABELS[c]}
                      </option>
                    ))}
                  </select>
                </label>
                <div className="a7800-palette-row">
                  {palettes[tile.palette].map((value, entry) => (
                    <button
                      key={entry}
                      type="button"
                      className="button"
                      title={`${entry === 2 ? 'Lit: ' : ''}${mariaLongForm(value)}`}
                      onClick={() => {
                        commit({ ...stateRef.current, tab: 'map' });
                        setPicker(entry === 0 ? { kind: 'background' } : { kind: 'colour', palette: tile.palette, colour: entry });
                      }}
                    >
                      <span className="a7800-swatch" style={{ background: mariaColour(value) }} /> {mariaText(value)}
                    </button>
                  ))}
                </div>
                <p className="field-help">An 8 × 8 one-bit tile shows entry 2, so the middle swatch is the colour this tile draws with.</p>
              </section>
            )}
            {state.tab === 'stamps' && (
              <section aria-label="Selected stamp">
                <h3>
                  Selected stamp <span className="muted">{stamp?.id ?? 'none'}</span>
                </h3>
                {stamp ? (
                  <>
                    <label className="field-title">
                      Name
                      <input className="text-input" value={stamp.name} onChange={(event) => edit((current) => model.renameStamp(current, event.target.value))} />
                    </label>
                    <label className="field-title">
                      Size
                      <select
                        className="text-input"
                        value={`${stamp.width}x${stamp.height}`}
                        onChange={(event) => {
                          const [w, h] = event.target.value.split('x').map(Number);
                          edit((current) => model.resizeStamp(current, w, h));
                        }}
                      >
                        {!model.STAMP_SIZES.some(([w, h]) => w === stamp.width && h === stamp.height) && <option value={`${stamp.width}x${stamp.height}`}>{`${stamp.width} × ${stamp.height}`}</option>}
                        {model.STAMP_SIZES.map(([w, h]) => (
                          <option key={`${w}x${h}`} value={`${w}x${h}`}>{`${w} × ${h}`}</option>
                        ))}
                      </select>
                    </label>
                  </>
                ) : (
                  <p className="muted">Add a stamp to build one.</p>
                )}
                <div className="workshop-tools">
                  <button type="button" className="button" onClick={() => edit(model.addStamp)}>
                    + Add stamp
                  </button>
                  <button type="button" className="button" disabled={!stamp} onClick={() => edit(model.deleteStamp)}>
                    Delete stamp
                  </button>
                </div>
                <p className="field-help">Click a stamp cell to place the active tile. Stamps are expanded into tile IDs by the export, so the game never sees one.</p>
              </section>
            )}
            {state.tab === 'markers' && (
              <section aria-label="Marker codes">
                <h3>
                  Marker codes <span className="muted">{`${screen.markers.length} placed`}</span>
                </h3>
                <ul className="field-help">
                  {MARKER_KINDS.map((kind) => (
                    <li key={kind}>{`${MARKER_INFO[kind].label} · code ${MARKER_INFO[kind].code}`}</li>
                  ))}
                </ul>
                <p className="field-help">The export writes a screen's markers as x, y, kind triples in tile coordinates. They are never written into the map cells, so a marker can sit on a tile without disturbing it.</p>
              </section>
            )}
            {state.tab !== 'markers' && colourPanel}
            {budgetPanel}
            <p className="workshop-status" role="status">
              {state.status}
            </p>
          </aside>
        </div>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="Atari 7800 Tilemap Editor"
          title="New Tile Map"
          text="Create and save a blank MARIA tile map in the current project."
          fieldLabel="Tile map name"
          initialName="level.atari7800tilemap.json"
          submitLabel="Create Tile Map"
          onCancel={() => setNewDialog(false)}
          onSubmit={submitNewAssetName('tile map', props.onCreateTileMap, () => setNewDialog(false))}
        />
      )}
      {importDialog !== null && (
        <ImportRowsDialog<number>
          width={screen.width}
          height={screen.height}
          cells={screen.cells}
          tileValue={importDialog}
          kindLabel="screen"
          targetLabel={screen.name}
          onCancel={() => setImportDialog(null)}
          onImport={(plan) => {
            edit((current) => ({
              ...current,
              map: { ...current.map, screens: current.map.screens.map((s, i) => (i === screenIndex ? { ...s, cells: plan.cells.slice() } : s)) },
              activity: `Imported ${plan.lineCount} row(s) (rows ${plan.firstRow}-${plan.lastRow}) into ${screen.name}`,
            }));
            setImportDialog(null);
          }}
        >
          <label className="field-title">
            Tile written for the tile character
            <select className="text-input" value={importDialog} onChange={(event) => setImportDialog(Number(event.target.value))}>
              {map.tiles.map((t, id) =>
                id === 0 ? null : (
                  <option key={id} value={id}>{`Tile ${id} · ${t.name}`}</option>
                ),
              )}
            </select>
          </label>
          <p className="field-help">Tile 0 is the blank tile, so it is not offered. The blank character writes an empty cell.</p>
        </ImportRowsDialog>
      )}
      {exportDialog && (
        <TileMapExportDialog
          eyebrow="Atari 7800 Tilemap Editor"
          title="Export tile map include"
          listSubject="Atari 7800 includes"
          name={exportDialog.name}
          onNameChange={(name) => setExportDialog({ ...exportDialog, name, error: null })}
          nameNote={`The include defines ${includeSymbol(exportDialog.name.trim() || 'level-map.cbi')} and is installed with ${includeSymbol(exportDialog.name.trim() || 'level-map.cbi')}_INSTALL. The .cbi extension is added automatically.`}
          loadNames={props.onLoadExportNames}
          error={exportDialog.error}
          busy={exportDialog.busy}
          onCancel={() => setExportDialog(null)}
          onExport={() => void submitExport()}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={stateRef.current.map.screens.map((one) => ({
            label: `Screen ${one.name}`,
            name: `${map.name}-${one.name}.png`,
            picture: () => screenPicture(one, blocks),
          }))}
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
