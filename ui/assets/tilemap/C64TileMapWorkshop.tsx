// The C64 Tilemap Editor: metatiles of charset glyphs with a collision class and a gameplay
// role, painted onto a map; rows of text paste in through the shared row import. Every
// change of the map passes edit(), which records an undo step first.
import { useEffect, useMemo, useRef, useState } from 'react';
import { ImportRowsDialog } from '../../common/ImportRowsDialog';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { PixelGrid } from '../../common/PixelGrid';
import { downloadText } from '../../common/download';
import { submitNewAssetName } from '../frame/new-asset-name';
import type { CharsetSource, WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import './tilemap-workshop.css';
import { ChrSheet } from './ChrSheet';
import { COLLISIONS, COLLISION_LABELS, ROLE_MENU, readC64TileMap, serialiseC64TileMap, type C64TileMap, type Collision, type Role } from './c64-tilemap-format';
import { buildC64TileMapInclude } from './c64-tilemap-include';
import * as model from './c64-tilemap-editor-model';
import { MapSizeFields } from './MapSizeFields';
import { MetatileMapViewControls } from './MapViewControls';
import { TileMapCanvas } from './TileMapCanvas';
import { METATILE_SIZES, placedCount } from './tilemap-model';
import { mapCellPixels } from './tilemap-model';
import { TileMapExportDialog } from './TileMapExportDialog';
import { useTileMapWorkshop } from './use-tilemap-workshop';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { C64_PAL_ASPECT } from '../c64-sprite/sprite-image-import';
import { SelectionFrame } from '../../common/use-pixel-selection';
import { MapToolButtons, useMapSelection } from './map-selection';
import { FitReportLine, FitReportMarks } from '../image/FitReportMarks';
import type { FitReport } from '../image/fit';
import { usePictureImport } from '../image/use-picture-import';
import type { CharsetAsset } from '../charset/charset-format';
import { importImageToC64Map } from './c64-map-image-import';
import { C64_RGB, COLLISION_GROUND, EMPTY_CELL, c64MapPicture, c64MetatilePreviews } from './c64-map-picture';

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;
const BLANK_SHEET = Array.from({ length: 256 }, () => Array.from({ length: 8 }, () => Array<number>(8).fill(0)));

export default function C64TileMapWorkshop(props: WorkshopProps<C64TileMap>) {
  const { isOpen } = props;
  const { actions, state, stateRef, commit, edit, stroke } = useTileMapWorkshop<C64TileMap, model.C64MapState>({
    props,
    loaded: model.loadedC64State,
    serialise: serialiseC64TileMap,
    read: readC64TileMap,
    kind: 'tile map',
    downloadName: 'c64-tilemap.c64tilemap.json',
    restored: (current, map) => ({ ...current, map, selectedMetatile: map.metatiles.some((m) => m.id === current.selectedMetatile) ? current.selectedMetatile : map.metatiles[0].id }),
  });

  // The charset list, asked for on each opening.
  const [sources, setSources] = useState<CharsetSource[]>([]);
  useEffect(() => {
    if (!isOpen || !props.onLoadCharsetSources) return;
    let live = true;
    props.onLoadCharsetSources().then(
      (list) => {
        if (!live) return;
        setSources(list);
        const current = stateRef.current;
        if (current.map.source.path === null && list.length > 0) commit({ ...current, map: { ...current.map, source: { kind: 'charset', path: list[0].path } } });
      },
      () => live && setSources([]),
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isOpen, props.onLoadCharsetSources]);

  const { map } = state;

  const source = sources.find((s) => s.path === map.source.path) ?? sources[0];
  // Glyphs in the charset's own screen colours; without a charset they are blank.
  const glyphs = useMemo(() => model.charsetGlyphColours(source?.project), [source?.project]);
  const previews = useMemo(() => c64MetatilePreviews(map.metatiles, glyphs), [map.metatiles, glyphs]);
  const layer = map.layers[0];
  const selection = useMapSelection(props.isOpen, 'c64-tilemap', stateRef, edit, commit);
  const selected = model.selectedC64Metatile(state);
  const sheet = useMemo(() => (glyphs ? glyphs.map((pixels) => Array.from({ length: 8 }, (_, y) => pixels.slice(y * 8, y * 8 + 8))) : BLANK_SHEET), [glyphs]);
  const viewRef = useRef<HTMLDivElement>(null);
  const [newDialog, setNewDialog] = useState(false);
  const [pictureExport, setPictureExport] = useState(false);
  const [pictureReport, setPictureReport] = useState<FitReport | null>(null);
  const pictures = usePictureImport(
    props.isOpen,
    (image, name) => {
      const result = importImageToC64Map(stateRef.current.map, source?.project as CharsetAsset | undefined, image);
      if (!result.ok) return commit({ ...stateRef.current, activity: `Could not import ${name}: ${result.error}` });
      setPictureReport(result.report);
      const first = result.map.layers[0];
      edit((current) => ({ ...current, map: result.map, activity: `Imported ${name}: ${first.width} × ${first.height} cells in ${result.map.metatiles.length} metatiles` }));
    },
    (message) => commit({ ...stateRef.current, activity: message }),
  );
  const [importDialog, setImportDialog] = useState<string | null>(null);
  const [exportDialog, setExportDialog] = useState<{ name: string; error: string | null } | null>(null);

  const submitExport = async () => {
    if (!exportDialog) return;
    const typed = exportDialog.name;
    if (typed.trim() === '' || /[\\/]/.test(typed) || typed.includes('..')) return setExportDialog({ ...exportDialog, error: 'Enter a valid include name without folder traversal.' });
    const name = /\.cbi$/i.test(typed) ? typed : `${typed}.cbi`;
    const include = buildC64TileMapInclude(stateRef.current.map);
    const path = props.onExportInclude ? await props.onExportInclude(name, include) : (downloadText(name, include), name);
    if (!path) return;
    setExportDialog(null);
    commit({ ...stateRef.current, status: `Exported ${fileName(path)}`, activity: `Exported ${name}` });
  };
  const switchTab = (tab: model.C64MapState['tab']) => commit({ ...stateRef.current, tab, clearArmed: false });

  return (
    <section className="workshop tilemap-workshop" aria-label="Tilemap Editor" data-testid="workshop-tiles" data-drop-zone="graphics-workshop">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Commodore 64</span>
          <h2>Tilemap Editor</h2>
          <p className="muted">Build reusable platform-game metatiles from the project's C64 charset.</p>
        </div>
        <WorkshopActions
          {...actions}
          labels={{ create: 'New Tile Map', open: 'Open tile map', save: 'Save tile map', export: 'Export include' }}
          canCreate={!!props.onCreateTileMap}
          onCreate={() => setNewDialog(true)}
          accept=".json,.c64tilemap.json,application/json"
          onExport={() => setExportDialog({ name: 'platform-map.cbi', error: null })}
          onExportPicture={() => setPictureExport(true)}
          onImportPicture={pictures.importFile}
        />
      </header>
      <div className="tilemap-frame">
        <div className="workshop-tools" role="tablist" aria-label="Editor tabs">
          {(
            [
              ['map', 'Map canvas'],
              ['metatile', 'Metatile editor'],
            ] as const
          ).map(([key, label]) => (
            <button key={key} type="button" role="tab" aria-selected={state.tab === key} className={`button${state.tab === key ? ' is-active' : ''}`} onClick={() => switchTab(key)}>
              {label}
            </button>
          ))}
        </div>
        <div className="workshop-body">
          <aside className="workshop-side">
            {state.tab === 'map' ? (
              <>
                <h3>
                  Metatiles <span className="muted">{map.metatiles.length}</span>
                </h3>
                <p className="field-help">Choose a metatile, then paint it onto the map. Glyphs are edited inside Metatile editor.</p>
                <div className="metatile-list" role="listbox" aria-label="Metatiles">
                  {map.metatiles.map((m) => (
                    <button key={m.id} type="button" role="option" aria-selected={m.id === selected.id} className={`metatile-entry${m.id === selected.id ? ' is-active' : ''}`} onClick={() => commit({ ...stateRef.current, selectedMetatile: m.id, tool: 'paint', activity: `Selected ${m.name}` })}>
                      <span className="metatile-swatch" style={{ background: COLLISION_GROUND[m.collision] }} />
                      <span>
                        <strong>{m.name}</strong>
                        <span className="muted">{`${m.width} × ${m.height} · ${m.collision}`}</span>
                      </span>
                    </button>
                  ))}
                </div>
              </>
            ) : (
              <>
                <h3>
                  Charset source <span className="muted">{glyphs ? '256 glyphs' : 'none'}</span>
                </h3>
                <label className="field-title">
                  Loaded charset
                  <select className="text-input" value={map.source.path ?? ''} onChange={(event) => {
                    const path = event.target.value === '' ? null : event.target.value;
                    edit((current) => ({ ...current, map: { ...current.map, source: { kind: 'charset', path } }, activity: path ? 'Changed charset source' : 'No charset selected' }));
                  }}>
                    <option value="">No charset selected</option>
                    {sources.map((s) => (
                      <option key={s.path} value={s.path}>{s.name}</option>
                    ))}
                  </select>
                </label>
                <p className="field-help">Glyphs are the C64 equivalent of NES CHR tiles. Select one to place it inside the active metatile.</p>
                <h3>
                  Glyphs <span className="muted">256</span>
                </h3>
                <ChrSheet tiles={sheet} colours={glyphs ? C64_RGB : ['#20242c']} selected={state.selectedGlyph} onSelect={(glyph) => commit({ ...stateRef.current, selectedGlyph: glyph, activity: `Selected glyph ${model.glyphLabel(glyph)}` })} />
              </>
            )}
          </aside>
          <div className="workshop-centre" ref={viewRef}>
            {state.tab === 'map' ? (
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
                  <button type="button" className="button" onClick={() => {
                    commit({ ...stateRef.current, clearArmed: false });
                    setImportDialog(model.defaultImportMetatile(stateRef.current));
                  }}>
                    Import rows from text
                  </button>
                  <button type="button" className="button" onClick={() => edit(model.pressClearMap)}>
                    {state.clearArmed ? `Press again to clear ${placedCount(layer)} cells` : 'Clear map'}
                  </button>
                  <MapSizeFields width={layer.width} height={layer.height} maxWidth={160} maxHeight={100} onResize={(w, h) => edit((current) => model.resizeC64Map(current, w, h))} />
                </div>
                <div className="tilemap-scroll">
                  <TileMapCanvas
                    layer={layer}
                    previews={previews}
                    empty={EMPTY_CELL}
                    zoom={state.zoom}
                    grid={state.grid}
                    describe={({ x, y }) => `${layer.name} ${x}, ${y} · ${map.metatiles.find((m) => m.id === layer.cells[y * layer.width + x])?.name ?? 'Empty'}`}
                    onStroke={(cell, phase) => {
                      if (selection.selecting) return selection.onStroke(cell, phase);
                      if (cell) stroke(phase, (current) => model.paintC64Map(current, [cell]));
                    }}
                  >
                    <SelectionFrame rect={selection.rect} cellWidth={mapCellPixels(state.zoom)} cellHeight={mapCellPixels(state.zoom)} />
                    <FitReportMarks report={pictureReport} scale={mapCellPixels(state.zoom) / 8} />
                  </TileMapCanvas>
                </div>
                <FitReportLine report={pictureReport} onDismiss={() => setPictureReport(null)} />
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">{`${placedCount(layer)} placed · ${Math.round(state.zoom * 100)}% view`}</span>
                </p>
              </>
            ) : (
              <>
                <div className="workshop-toolbar">
                  <strong>{selected.name}</strong>
                  <span className="muted">{`${selected.width} × ${selected.height} glyphs`}</span>
                  <span className="muted">{`Selected glyph ${model.glyphLabel(state.selectedGlyph)}`}</span>
                </div>
                <div className="metatile-cells" style={{ gridTemplateColumns: `repeat(${selected.width}, 72px)` }}>
                  {selected.cells.map((glyph, index) => (
                    <button key={index} type="button" className="metatile-cell" aria-label={`Cell ${index + 1}: glyph ${model.glyphLabel(glyph)}`} onClick={() => edit((current) => model.placeGlyph(current, index))}>
                      <PixelGrid width={8} height={8} cells={sheet[glyph].flat()} colours={glyphs ? C64_RGB : [COLLISION_GROUND[selected.collision]]} cellSize={7} />
                      <span>{model.glyphLabel(glyph)}</span>
                    </button>
                  ))}
                </div>
                <p className="workshop-statusline">
                  <span>{state.activity}</span>
                  <span className="muted">Click a cell to place the selected glyph</span>
                </p>
              </>
            )}
          </div>
          <aside className="workshop-inspector">
            <h3>Metatiles</h3>
            <div className="workshop-tools">
              <button type="button" className="button" onClick={() => edit(model.newC64Metatile)}>
                + New metatile
              </button>
              <button type="button" className="button" disabled={map.metatiles.length <= 1} onClick={() => edit(model.deleteSelectedC64Metatile)}>
                Delete selected
              </button>
            </div>
            <h3>
              Selected metatile <span className="muted">{selected.id}</span>
            </h3>
            <label className="field-title">
              Name
              <input className="text-input" value={selected.name} onChange={(event) => edit((current) => model.renameC64Metatile(current, event.target.value))} />
            </label>
            <label className="field-title">
              Size
              <select className="text-input" value={`${selected.width}x${selected.height}`} onChange={(event) => {
                const [w, h] = event.target.value.split('x').map(Number);
                edit((current) => model.resizeC64Metatile(current, w, h));
              }}>
                {METATILE_SIZES.map(([w, h]) => (
                  <option key={`${w}x${h}`} value={`${w}x${h}`}>{`${w} × ${h}`}</option>
                ))}
              </select>
            </label>
            <label className="field-title">
              Collision
              <select className="text-input" value={selected.collision} onChange={(event) => edit((current) => model.setCollision(current, event.target.value as Collision))}>
                {COLLISIONS.map((c) => (
                  <option key={c} value={c}>{COLLISION_LABELS[c]}</option>
                ))}
              </select>
            </label>
            <label className="field-title">
              Gameplay role
              <select className="text-input" value={selected.role} onChange={(event) => edit((current) => model.setRole(current, event.target.value as Role))}>
                {ROLE_MENU.map(([role, label]) => (
                  <option key={role} value={role}>{label}</option>
                ))}
              </select>
            </label>
            <MapToolButtons tool={state.tool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, tool })} />
            <p className="workshop-status" role="status">
              {state.status}
            </p>
            <p className="field-help">Choose a metatile, then paint it onto the map. Switch to Metatile editor to build its glyph arrangement.</p>
          </aside>
        </div>
      </div>
      {importDialog !== null && (
        <ImportRowsDialog<string>
          width={layer.width}
          height={layer.height}
          cells={layer.cells}
          tileValue={importDialog}
          kindLabel="layer"
          targetLabel={layer.name}
          onCancel={() => setImportDialog(null)}
          onImport={(plan) => {
            edit((current) => ({
              ...current,
              map: { ...current.map, layers: [{ ...current.map.layers[0], cells: plan.cells.slice() }] },
              activity: `Imported ${plan.lineCount} row(s) (rows ${plan.firstRow}-${plan.lastRow}) into ${layer.name}`,
            }));
            setImportDialog(null);
          }}
        >
          <label className="field-title">
            Metatile written for the tile character
            <select className="text-input" value={importDialog} onChange={(event) => setImportDialog(event.target.value)}>
              {map.metatiles.map((m) => (
                <option key={m.id} value={m.id}>{`${m.name} (${m.id})`}</option>
              ))}
            </select>
          </label>
          <p className="field-help">The blank character writes an empty cell, not the "empty" metatile.</p>
        </ImportRowsDialog>
      )}
      {newDialog && (
        <NewAssetDialog
          eyebrow="C64 Tilemap Editor"
          title="New Tile Map"
          text="Create and save a blank C64 tile map in the current project."
          fieldLabel="Tile map name"
          initialName="platform.c64tilemap.json"
          submitLabel="Create Tile Map"
          onCancel={() => setNewDialog(false)}
          onSubmit={submitNewAssetName('tile map', props.onCreateTileMap, () => setNewDialog(false))}
        />
      )}
      {exportDialog && (
        <TileMapExportDialog
          eyebrow="C64 Tilemap Editor"
          title="Export background include"
          listSubject="C64 background includes"
          name={exportDialog.name}
          onNameChange={(name) => setExportDialog({ name, error: null })}
          nameNote="Type a new name below, or choose an existing .cbi file. The .cbi extension is added automatically."
          loadNames={props.onLoadExportNames}
          error={exportDialog.error}
          busy={false}
          onCancel={() => setExportDialog(null)}
          onExport={() => void submitExport()}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={[{ label: 'Whole map (8 pixels a cell, as the canvas draws it)', name: `${map.name}.png`, picture: () => c64MapPicture(stateRef.current.map, previews) }]}
          aspect={C64_PAL_ASPECT}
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
