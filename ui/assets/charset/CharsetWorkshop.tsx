// The Charset Editor (C64) and Tile Editor (Atari 8-bit): 256 glyphs of 8 × 8, drawn,
// typed as bytes, loaded from projects and .64c dumps, and exported as an include.
// Every change of the drawing passes edit(), which records an undo step first.
import { useEffect, useMemo, useRef, useState } from 'react';
import { C64_PALETTE, c64ColourHex } from '../../common/c64-palette';
import { cellIsMulticolour, type C64ScreenPalette } from '../../common/c64-character-colours';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import { PixelGrid } from '../../common/PixelGrid';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { downloadText } from '../../common/download';
import { askUser } from '../../workbench/documents/ask-user';
import type { WorkshopProps } from '../frame/workshop-contract';
import '../frame/workshops.css';
import '../c64-sprite/sprite-workshop.css';
import './charset-workshop.css';
import { charsetVariant, readC64Dump, readCharsetProject, serialiseCharset, type CharsetAsset, type CharsetVariant } from './charset-format';
import { glyphColumns, type CharsetMode, type Glyph } from './glyph-bytes';
import {
  applyByteText,
  clearGlyph,
  convertCharsetMode,
  copyGlyph,
  drawingOf,
  fillGlyph,
  firstCharsetFile,
  glyphHex,
  invertGlyph,
  litCount,
  loadedCharsetState,
  loadedFileActivity,
  paintGlyph,
  restoreDrawing,
  selectedByteText,
  variantInForce,
  type CharsetWorkshopState,
} from './charset-workshop-model';
import { CHARSET_TEXTS, DISPLAY_COLOURS, cellColourWarning, glyphDisplayPixels, gridColours } from './charset-view-model';
import { CharsetExportDialog } from './CharsetExportDialog';
import { FileOpenInput } from '../../common/FileOpenInput';
import { useWorkshopStatus } from '../frame/use-workshop-status';
import type { FitReport, RgbaImage } from '../image/fit';
import { PicturePreview } from '../image/PicturePreview';
import { usePictureImport } from '../image/use-picture-import';
import { charsetScreenPicture, importImageToCharset } from './charset-image-import';
import { PenToolButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { charsetPictureChoices } from '../image/picture-export';
import { C64_PAL_ASPECT } from '../c64-sprite/sprite-image-import';

const MULTICOLOUR_PENS: ReadonlyArray<{ value: number; label: string; register: string; key: keyof C64ScreenPalette }> = [
  { value: 0, label: 'Background', register: '$D021', key: 'background' },
  { value: 1, label: 'Colour 1', register: '$D022', key: 'color1' },
  { value: 2, label: 'Colour 2', register: '$D023', key: 'color2' },
  { value: 3, label: 'Cell colour', register: 'colour RAM', key: 'cell' },
];

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

function textOf(state: CharsetWorkshopState, variant: CharsetVariant): string {
  return serialiseCharset({ target: variant, mode: state.mode, palette: state.palette, glyphs: state.glyphs });
}

export default function CharsetWorkshop(props: WorkshopProps<CharsetAsset>) {
  const { isOpen, loadedProject, target, onStatusChange } = props;
  const [state, setState] = useState(() => loadedCharsetState(loadedProject, target));
  // The text last loaded or saved: the drawing is unsaved while it differs.
  const [savedText, setSavedText] = useState(() => textOf(state, variantInForce(null, loadedProject, target)));
  const [shown, setShown] = useState({ loadedProject, target });
  const stateRef = useRef(state);
  stateRef.current = state;
  const commit = (next: CharsetWorkshopState) => {
    stateRef.current = next;
    setState(next);
  };
  const variant = variantInForce(state.override, loadedProject, target);
  const texts = CHARSET_TEXTS[variant];
  const text = useMemo(
    () => serialiseCharset({ target: variant, mode: state.mode, palette: state.palette, glyphs: state.glyphs }),
    [variant, state.mode, state.palette, state.glyphs],
  );
  const baseline = savedText;

  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory,
    isOpen,
    () => drawingOf(stateRef.current),
    (drawing) => commit(restoreDrawing(stateRef.current, drawing)),
  );
  const strokeStart = useRef<ReturnType<typeof drawingOf> | null>(null);
  const edit = (change: (current: CharsetWorkshopState) => CharsetWorkshopState, undoable = true) => {
    const before = stateRef.current;
    const next = change(before);
    if (next === before) return;
    if (undoable && (next.glyphs !== before.glyphs || next.mode !== before.mode || next.palette !== before.palette)) history.record(drawingOf(before));
    commit(next);
  };

  const reload = (asset: CharsetAsset | null, forTarget: CharsetVariant | undefined) => {
    const next = loadedCharsetState(asset, forTarget);
    commit(next);
    setSavedText(textOf(next, variantInForce(null, asset, forTarget)));
    history.clear();
  };

  // A new loaded asset replaces the drawing. A new build target alone does not: a loaded
  // asset's own side rules, and a drawing that was never saved is replaced only when the
  // user agrees to lose it.
  if (shown.loadedProject !== loadedProject) {
    setShown({ loadedProject, target });
    reload(loadedProject, target);
  }
  useEffect(() => {
    if (shown.target === target) return;
    setShown({ loadedProject, target });
    if (loadedProject !== null || stateRef.current.override !== null) return;
    const unsaved = text !== baseline;
    if (!unsaved) {
      reload(null, target);
      return;
    }
    const keepingVariant = variantInForce(null, null, shown.target);
    void askUser(`${CHARSET_TEXTS[keepingVariant].heading} has unsaved changes. Discard them?`, 'Discard').then((discard) => {
      if (discard) reload(null, target);
      else commit({ ...stateRef.current, override: keepingVariant });
    });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [target]);

  const dirty = text !== baseline;

  const [newDialog, setNewDialog] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);
  const [dragging, setDragging] = useState(false);
  const [pictureImport, setPictureImport] = useState<{ picture: RgbaImage; report: FitReport; name: string } | null>(null);
  const pictureInput = useRef<HTMLInputElement>(null);
  const [pictureExport, setPictureExport] = useState(false);
  // Selections within a glyph; a clip pastes into any glyph of the same mode.
  const selection = usePixelSelection({
    active: isOpen,
    kind: `charset-${state.mode}`,
    grid: () => stateRef.current.glyphs[stateRef.current.selected].map((row) => row.slice()),
    apply: (grid, activity, record) =>
      edit((current) => ({ ...current, glyphs: current.glyphs.map((glyph, index) => (index === current.selected ? grid : glyph)), activity }), record),
    colours: () => colours,
    report: (activity) => commit({ ...stateRef.current, activity }),
  });
  const pictures = usePictureImport(
    isOpen,
    (image, name) => {
      const current = stateRef.current;
      const imported = importImageToCharset(image, current.mode, current.palette);
      const used = new Set(imported.screen).size;
      setPictureImport({ picture: charsetScreenPicture(imported, current.mode), report: imported.report, name });
      edit((now) => ({
        ...now,
        glyphs: imported.glyphs,
        palette: variant === 'atari8' ? now.palette : imported.palette,
        selected: 0,
        status: `Imported ${name} · ${imported.columns} × ${imported.rows} cells in ${used} glyph${used === 1 ? '' : 's'}`,
        activity: `Imported ${name} into ${used} glyph${used === 1 ? '' : 's'}`,
      }));
    },
    (message) => commit({ ...stateRef.current, status: message }),
  );
  const openInput = useRef<HTMLInputElement>(null);

  const { mode, palette, glyphs, selected } = state;
  const atari = variant === 'atari8';
  const glyph = glyphs[selected];
  const columns = glyphColumns(mode);
  const colours = useMemo(() => gridColours(variant, mode, palette), [variant, mode, palette]);
  const byteKey = selectedByteText(state);
  const [byteText, setByteText] = useState(byteKey);
  useEffect(() => setByteText(byteKey), [byteKey]);

  // The 256 mini previews keep their pixels while their glyph object is unchanged.
  const previewCache = useMemo(() => new WeakMap<Glyph, number[]>(), [variant, mode, palette]);
  const previewOf = (item: Glyph) => {
    let pixels = previewCache.get(item);
    if (!pixels) {
      pixels = glyphDisplayPixels(item, variant, mode, palette);
      previewCache.set(item, pixels);
    }
    return pixels;
  };

  const openFile = async (file: File) => {
    try {
      if (/\.64c$/i.test(file.name)) {
        const read = readC64Dump(new Uint8Array(await file.arrayBuffer()), stateRef.current.mode);
        if (!read.ok) throw new Error(read.error);
        const { dump } = read;
        edit((current) => ({
          ...current,
          glyphs: dump.asset.glyphs,
          selected: 0,
          status: `Imported ${file.name} · ${dump.glyphCount} glyphs · load address $${dump.loadAddress.toString(16).toUpperCase().padStart(4, '0')}`,
          activity: `Imported ${dump.glyphCount} glyphs from ${file.name}`,
        }));
        return;
      }
      const read = readCharsetProject(await file.text());
      if (!read.ok) throw new Error(read.error);
      const asset = read.asset;
      const opened = charsetVariant(asset);
      edit((current) => ({
        ...current,
        override: opened,
        mode: asset.mode,
        palette: asset.palette,
        glyphs: asset.glyphs,
        selected: 0,
        status: `Loaded ${file.name}`,
        activity: loadedFileActivity(opened, asset.mode, file.name),
      }));
    } catch (failure) {
      const message = failure instanceof Error ? failure.message : String(failure);
      commit({ ...stateRef.current, status: `${texts.loadFailure}${message}` });
    }
  };

  const save = async (): Promise<boolean> => {
    const current = stateRef.current;
    const asset: CharsetAsset = JSON.parse(serialiseCharset({ target: variant, mode: current.mode, palette: current.palette, glyphs: current.glyphs }));
    const savedAs = serialiseCharset({ target: variant, mode: current.mode, palette: current.palette, glyphs: current.glyphs });
    if (!props.onSaveProject) {
      downloadText(props.loadedFileName ?? texts.defaultSaveName, savedAs);
      setSavedText(savedAs);
      commit({ ...stateRef.current, status: texts.downloaded });
      return false;
    }
    const path = await props.onSaveProject(asset);
    if (path) {
      setSavedText(savedAs);
      commit({ ...stateRef.current, status: `Saved ${fileName(path)}` });
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save);

  const setPaletteColour = (key: keyof C64ScreenPalette, colour: number) =>
    edit((current) => ({ ...current, palette: { ...current.palette, [key]: colour } }));

  const warning = mode === 'multicolor' ? cellColourWarning(palette) : null;
  const importTooltip = `Import a glyph set from the file system: a .c64charset.json or .atari8tiles.json project, or a .64c character dump. It is copied into ${texts.folder} and added to the project, the same as dropping it on the window. Dropping a file on the editor works too.`;

  return (
    <section
      className="workshop charset-workshop"
      aria-label={texts.region}
      data-testid="workshop-charset"
      data-drop-zone="graphics-workshop"
      onDragOver={(event) => {
        if (!event.dataTransfer.types.includes('Files')) return;
        event.preventDefault();
        setDragging(true);
      }}
      onDragLeave={(event) => {
        if (event.currentTarget === event.target) setDragging(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        setDragging(false);
        const file = firstCharsetFile([...event.dataTransfer.files]);
        if (file) void openFile(file);
        else commit({ ...stateRef.current, status: texts.dropHint });
      }}
    >
      {dragging && (
        <div className="charset-drop-overlay">
          <strong>{texts.dropTitle}</strong>
          <span>{texts.dropDetail}</span>
        </div>
      )}
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · {props.targetLabel ?? ''}</span>
          <h2>
            {texts.heading} <span className="workshop-file">{props.loadedFileName ?? texts.unsaved}</span>
          </h2>
          <p className="muted">{texts.description}</p>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" disabled={!props.onCreateCharset} onClick={() => setNewDialog(true)}>
            {texts.newLabel}
          </button>
          <button type="button" className="button" onClick={() => openInput.current?.click()}>
            {texts.openLabel}
          </button>
          <button
            type="button"
            className="button"
            title={importTooltip}
            onClick={() => (props.onImportFile ? void props.onImportFile() : openInput.current?.click())}
          >
            {texts.importLabel}
          </button>
          <button type="button" className="button" onClick={() => pictureInput.current?.click()}>
            Import PNG
          </button>
          <button type="button" className="button" onClick={() => setPictureExport(true)}>
            Export PNG
          </button>
          <button type="button" className="button" onClick={() => void save()}>
            {texts.saveLabel}
          </button>
          <button type="button" className="button" onClick={() => setExportOpen(true)}>
            {texts.exportLabel}
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
        <FileOpenInput inputRef={openInput} accept=".64c,.json,.c64charset.json,.atari8tiles.json,.atari8charset.json,application/json" onFile={(file) => void openFile(file)} />
        <FileOpenInput inputRef={pictureInput} accept="image/png,.png" onFile={pictures.importFile} />
      </header>
      {pictureImport && (
        <PicturePreview picture={pictureImport.picture} report={pictureImport.report} title={`${pictureImport.name} as the imported glyphs draw it`} onDismiss={() => setPictureImport(null)} />
      )}
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>
            Glyphs <span className="muted">256</span>
          </h3>
          <div className="glyph-list" role="listbox" aria-label="Glyphs">
            {glyphs.map((item, index) => (
              <button
                key={index}
                type="button"
                role="option"
                aria-selected={index === selected}
                className={`glyph-list-item${index === selected ? ' is-selected' : ''}`}
                onClick={() => commit({ ...stateRef.current, selected: index, activity: `Editing glyph ${glyphHex(index)}` })}
              >
                <PixelGrid width={8} height={8} cells={previewOf(item)} colours={DISPLAY_COLOURS} cellSize={3} />
                <span>{glyphHex(index)}</span>
              </button>
            ))}
          </div>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{`Glyph $${glyphHex(selected)}`}</strong>
            <span className="muted">{mode === 'multicolor' ? `${columns} × 8 colour cells` : `${columns} × 8 pixels`}</span>
          </div>
          <div style={{ position: 'relative', width: 'fit-content' }}>
          <PixelGrid
            width={columns}
            height={8}
            cells={glyph.flat()}
            colours={colours}
            cellSize={40}
            cellAspect={mode === 'multicolor' ? 2 : 1}
            gridLines
            label="Glyph pixels"
            onStroke={(cell, phase) => {
              if (selection.selecting) return selection.onStroke(cell, phase);
              if (!cell) return;
              if (phase === 'start' && stateRef.current.tool === 'fill') return edit((current) => fillGlyph(current, cell));
              if (stateRef.current.tool === 'fill') return;
              // One undo step per stroke, recorded when the stroke first changes a pixel.
              if (phase === 'start') strokeStart.current = drawingOf(stateRef.current);
              const before = stateRef.current;
              const next = paintGlyph(before, [cell]);
              if (next !== before && strokeStart.current !== null) {
                history.record(strokeStart.current);
                strokeStart.current = null;
              }
              commit(next);
            }}
          />
          <SelectionFrame rect={selection.rect} cellWidth={mode === 'multicolor' ? 80 : 40} cellHeight={40} />
          </div>
          <p className="workshop-statusline" data-testid="charset-status-line">
            <span>{state.activity}</span>
            <span className="muted">{`${litCount(glyph)} lit`}</span>
          </p>
        </div>
        <aside className="workshop-inspector">
          {atari ? (
            <>
              <h3>Glyphs</h3>
              <p className="field-help">
                An Atari tile is eight bytes: one glyph, one bit per pixel. Colour is not part of the glyph - the game sets it per tile with <code>TILE_COLOR id, fg, bg</code>, so this editor only draws the shapes.
              </p>
            </>
          ) : (
            <>
              <h3>Mode</h3>
              <div className="workshop-tools">
                {(['standard', 'multicolor'] as CharsetMode[]).map((value) => (
                  <button key={value} type="button" className={`button${mode === value ? ' is-active' : ''}`} aria-pressed={mode === value} onClick={() => edit((current) => convertCharsetMode(current, value))}>
                    {value === 'standard' ? 'Standard' : 'Multicolour'}
                  </button>
                ))}
              </div>
              <p className="field-help">
                Standard is one bit per pixel. Multicolour is four fat pixels per row, using the background register, both background colours and the cell colour.
              </p>
            </>
          )}
          <h3>Colour</h3>
          <div className="workshop-tools" role="radiogroup" aria-label="Colour">
            {(mode === 'multicolor'
              ? MULTICOLOUR_PENS.map((pen) => ({ value: pen.value, label: pen.label, register: pen.register }))
              : [
                  { value: 1, label: 'Lit', register: atari ? 'tile pixel' : 'glyph colour' },
                  { value: 0, label: 'Clear', register: 'background' },
                ]
            ).map((pen) => (
              <button
                key={pen.value}
                type="button"
                role="radio"
                aria-checked={state.pen === pen.value}
                className="button colour-slot"
                onClick={() => commit({ ...stateRef.current, pen: pen.value, tool: 'draw' })}
              >
                <span className="colour-chip" style={{ background: colours[pen.value] }} />
                {pen.label} <small className="muted">{pen.register}</small>
              </button>
            ))}
          </div>
          {mode === 'multicolor' && (
            <>
              <h3>Screen palette</h3>
              {MULTICOLOUR_PENS.map((pen) => (
                <label key={pen.key} className="field-title">
                  {`${pen.value} · ${pen.register}`}
                  <select className="text-input" value={palette[pen.key]} onChange={(event) => setPaletteColour(pen.key, Number(event.target.value))}>
                    {C64_PALETTE.map((colour) => (
                      <option key={colour.index} value={colour.index}>
                        {`${c64ColourHex(colour.index)} ${colour.name}`}
                      </option>
                    ))}
                  </select>
                </label>
              ))}
              <p className="field-help">
                The four colours the glyph values become on the machine. These are saved in the charset project, the Tile Editor previews the map with them, and Export Palette writes the register setup the game needs - so the tools and the game cannot drift apart.
              </p>
              {cellIsMulticolour(palette) && (
                <p className="field-help" data-testid="cell-colour-note">
                  {`Value 3 shows colour RAM's low three bits: cell colour ${palette.cell} appears as ${C64_PALETTE[palette.cell & 7].name}.`}
                </p>
              )}
              {warning && (
                <p className="field-help warning" role="note">
                  {warning}
                </p>
              )}
            </>
          )}
          <h3>Tools</h3>
          <div className="workshop-tools">
            <PenToolButtons tools={[['draw', '✎ Draw'], ['erase', '⌫ Erase'], ['fill', '▧ Fill']] as const} tool={state.tool} selection={selection} onTool={(tool) => commit({ ...stateRef.current, tool })} />
            <button type="button" className="button" onClick={() => edit(clearGlyph)}>
              Clear glyph
            </button>
            <button type="button" className="button" onClick={() => edit(invertGlyph)}>
              Invert glyph
            </button>
            <button type="button" className="button" disabled={!canUndo} onClick={() => history.undo()}>
              ↶ Undo
            </button>
            <button type="button" className="button" disabled={!canRedo} onClick={() => history.redo()}>
              ↷ Redo
            </button>
          </div>
          <div className="sprite-copy-row">
            <label>
              {`Copy glyph ${glyphHex(selected)} to `}
              <select value={state.copyTarget} onChange={(event) => commit({ ...stateRef.current, copyTarget: Number(event.target.value) })}>
                {glyphs.map((_, index) => (
                  <option key={index} value={index}>
                    {glyphHex(index)}
                  </option>
                ))}
              </select>
            </label>
            <button type="button" className="button" disabled={state.copyTarget === selected} onClick={() => edit(copyGlyph)}>
              Copy glyph
            </button>
          </div>
          <h3>
            Preview <span className="muted">1×</span>
          </h3>
          <PixelGrid width={8} height={8} cells={previewOf(glyph)} colours={DISPLAY_COLOURS} cellSize={1} />
          <h3>
            Byte data <span className="muted">8 bytes</span>
          </h3>
          <textarea
            className="text-input byte-field"
            aria-label="Byte data"
            value={byteText}
            rows={2}
            onChange={(event) => setByteText(event.target.value)}
            onBlur={() => {
              if (byteText === byteKey) return;
              edit((current) => applyByteText(current, byteText));
            }}
          />
          <button type="button" className="button" onClick={() => void navigator.clipboard?.writeText(byteKey)}>
            Copy glyph bytes
          </button>
          <p className="field-help">Enter eight decimal or hexadecimal byte values, separated by commas or spaces, then leave the field to apply them to the current glyph.</p>
          <p className="workshop-status" role="status">
            {state.status}
          </p>
        </aside>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow={texts.region}
          title={texts.newLabel}
          text={texts.newText}
          fieldLabel={texts.newField}
          initialName={texts.newDefault}
          submitLabel={texts.createLabel}
          onCancel={() => setNewDialog(false)}
          onSubmit={async (typed) => {
            const name = typed.trim();
            if (name === '' || /[\\/]/.test(name)) return texts.badName;
            // The new file takes the side shown here, not the build target's.
            if (await props.onCreateCharset?.(name, { variant })) setNewDialog(false);
            return null;
          }}
        />
      )}
      {exportOpen && (
        <CharsetExportDialog
          variant={variant}
          mode={mode}
          palette={palette}
          glyphs={glyphs}
          loadedFileName={props.loadedFileName ?? null}
          onLoadExportNames={props.onLoadExportNames}
          onLoadExportIncludeText={props.onLoadExportIncludeText}
          onExportInclude={props.onExportInclude}
          onCancel={() => setExportOpen(false)}
          onExported={(name) => {
            setExportOpen(false);
            commit({ ...stateRef.current, status: `Exported ${name}` });
          }}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={charsetPictureChoices(stateRef.current.glyphs, (props.loadedFileName ?? 'charset').replace(/\..*$/, ''), stateRef.current.selected, colours, mode === 'multicolor' ? 2 : 1)}
          aspect={variant === 'atari8' ? { value: 6 / 7, label: 'NTSC 6:7' } : C64_PAL_ASPECT}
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
