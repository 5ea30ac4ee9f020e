// The Portable Shapes Editor: a list of named 8 × 8 shapes, a drawing grid, the byte field
// and the include export. Loaded as its own chunk the first time it opens. Every change of
// the set passes edit(), which records an undo step first.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { FramesStrip } from '../../common/FramesStrip';
import { PixelGrid } from '../../common/PixelGrid';
import { downloadText } from '../../common/download';
import type { WorkshopProps } from '../frame/workshop-contract';
import '../frame/workshops.css';
import {
  BYTE_FIELD_ERROR,
  addShape,
  clearShape,
  defaultIncludeName,
  displayName,
  exportBaseName,
  exportSummary,
  glyphBytes,
  glyphFromBytes,
  invertShape,
  litCount,
  newShapeSet,
  normaliseShapeSet,
  parseByteField,
  removeShape,
  renameShape,

  serialiseShapeSet,
  setPixel,
  shapeSymbols,
  shapesIncludeText,
  symbolPart,
  symbolPrefix,
  unnamedShapeRefusal,
  type ShapeRole,
  type ShapeSet,
} from './shapes-model';
import { includeNameRuleB } from '../frame/include-names';
import { useWorkshopStatus } from '../frame/use-workshop-status';

const COLOURS = ['#15130f', '#f0e6cf'];
const PREVIEW_COLOURS = ['#00000000', '#f0e6cf'];

type Tool = 'draw' | 'erase';

export default function ShapesWorkshop(props: WorkshopProps<ShapeSet>) {
  const { loadedProject, loadedFileName, onStatusChange } = props;
  const [set, setShown] = useState<ShapeSet>(() => (loadedProject ? normaliseShapeSet(loadedProject) : newShapeSet('sprites')));
  const setRef = useRef(set);
  const setSet = (next: ShapeSet) => {
    setRef.current = next;
    setShown(next);
  };
  const [selected, setSelected] = useState(0);
  const [tool, setTool] = useState<Tool>('draw');
  const [activity, setActivity] = useState(loadedProject ? `Editing ${loadedProject.shapes.length} portable shape(s)` : 'Blank shape');
  const [status, setStatus] = useState('');
  const [savedJson, setSavedJson] = useState(() => serialiseShapeSet(loadedProject ? normaliseShapeSet(loadedProject) : newShapeSet('sprites')));
  const [newDialog, setNewDialog] = useState<{ name: string; role: ShapeRole; error: string } | null>(null);
  const [newFileName, setNewFileName] = useState('art.shapes.json');
  const [exportDialog, setExportDialog] = useState<{ name: string; error: string | null; busy: boolean } | null>(null);
  const firstLoad = useRef(true);
  // Typing a name is one undo step per shape, not one per key.
  const renaming = useRef<number | null>(null);
  // The set before the current stroke, until the stroke first changes a pixel.
  const strokeStart = useRef<ShapeSet | null>(null);

  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory,
    props.isOpen,
    () => setRef.current,
    (snapshot) => {
      setSet(snapshot);
      setSelected((at) => Math.min(at, snapshot.shapes.length - 1));
      renaming.current = null;
    },
  );
  const edit = (change: (current: ShapeSet) => ShapeSet, renamed: number | null = null) => {
    const before = setRef.current;
    const next = change(before);
    if (next === before) return;
    if (renamed === null || renaming.current !== renamed) history.record(before);
    renaming.current = renamed;
    setSet(next);
  };

  // A new loaded value, null included, replaces the whole editing state.
  useEffect(() => {
    if (firstLoad.current) {
      firstLoad.current = false;
      return;
    }
    const next = loadedProject ? normaliseShapeSet(loadedProject) : newShapeSet(set.role);
    setSet(next);
    history.clear();
    setSelected(0);
    setSavedJson(serialiseShapeSet(next));
    setActivity(loadedProject ? `Editing ${next.shapes.length} portable shape(s)` : 'Blank shape');
    setStatus(loadedProject ? 'Loaded from project' : '');
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject]);

  const dirty = serialiseShapeSet(set) !== savedJson;

  const shape = set.shapes[Math.min(selected, set.shapes.length - 1)];
  const index = set.shapes.indexOf(shape);
  const bytes = glyphBytes(shape.glyph);
  const [byteText, setByteText] = useState(bytes.join(', '));
  const bytesKey = bytes.join(', ');
  useEffect(() => setByteText(bytesKey), [bytesKey]);

  const cells = useMemo(() => shape.glyph.flat(), [shape]);
  const prefix = symbolPrefix(exportBaseName(loadedFileName, exportDialog?.name ?? defaultIncludeName(loadedFileName ?? newFileName)));
  const roleWord = set.role === 'tiles' ? 'Tiles and glyphs' : 'Sprites';

  // One undo step per stroke, recorded when the stroke first changes a pixel.
  const stroke = (cell: { x: number; y: number } | null, phase: 'start' | 'move' | 'end') => {
    if (!cell) return;
    if (phase === 'start') strokeStart.current = setRef.current;
    const before = setRef.current;
    const next = setPixel(before, index, cell.x, cell.y, tool === 'draw' ? 1 : 0);
    if (next === before) return;
    if (strokeStart.current !== null) {
      history.record(strokeStart.current);
      strokeStart.current = null;
    }
    renaming.current = null;
    setSet(next);
  };

  const applyBytes = () => {
    const parsed = parseByteField(byteText);
    if (!parsed) {
      setStatus(BYTE_FIELD_ERROR);
      return;
    }
    if (parsed.join(', ') === bytesKey) return;
    edit((current) => ({ ...current, shapes: current.shapes.map((item, at) => (at === index ? { ...item, glyph: glyphFromBytes(parsed) } : item)) }));
    setActivity('Applied bytes to the shape');
  };

  const save = async (): Promise<boolean> => {
    const refusal = unnamedShapeRefusal(set);
    if (refusal) {
      setStatus(refusal);
      return false;
    }
    const asset: ShapeSet = { format: set.format, version: 1, role: set.role, shapes: set.shapes };
    if (!props.onSaveProject) {
      downloadText(loadedFileName ?? newFileName, serialiseShapeSet(asset));
      setStatus('Portable shapes project downloaded');
      setSavedJson(serialiseShapeSet(asset));
      return false;
    }
    const path = await props.onSaveProject(asset);
    if (path) {
      setSavedJson(serialiseShapeSet(asset));
      setStatus(`Saved ${path.split(/[\\/]/).pop()}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save);

  const submitNew = async () => {
    if (!newDialog || !props.onCreateShapes) return;
    const typed = newDialog.name.trim();
    if (typed === '') {
      setNewDialog({ ...newDialog, error: 'Enter a file name.' });
      return;
    }
    const name = /\.shapes\.json$/i.test(typed) ? typed : `${typed.replace(/\.json$/i, '')}.shapes.json`;
    const created = await props.onCreateShapes(name);
    if (!created) return;
    setNewFileName(name);
    setNewDialog(null);
    const fresh = newShapeSet(newDialog.role);
    setSet(fresh);
    history.clear();
    setSavedJson(serialiseShapeSet(fresh));
    setSelected(0);
    setActivity('New portable shape set');
  };

  const existing = useExistingIncludes(exportDialog !== null, props.onLoadExportNames);

  const submitExport = async () => {
    if (!exportDialog) return;
    const checked = includeNameRuleB(exportDialog.name);
    if (checked === null) {
      setExportDialog({ ...exportDialog, error: 'Enter a valid include name without folder traversal.' });
      return;
    }
    const text = shapesIncludeText(set, exportBaseName(loadedFileName, checked));
    if (!props.onExportInclude) {
      downloadText(checked, text);
      setStatus(`Exported ${checked}`);
      setExportDialog(null);
      return;
    }
    setExportDialog({ ...exportDialog, busy: true, error: null });
    const path = await props.onExportInclude(checked, text);
    if (path) {
      setStatus(`Exported ${path.split(/[\\/]/).pop()}`);
      setExportDialog(null);
    } else setExportDialog((current) => current && { ...current, busy: false });
  };

  const frames = set.shapes.map((item, at) => ({ key: String(at), label: displayName(item, at), width: 8, height: 8, cells: item.glyph.flat(), colours: PREVIEW_COLOURS }));
  const symbols = shapeSymbols(prefix, set.shapes);

  return (
    <section className="workshop shapes-workshop" aria-label="Portable Shapes Editor" data-testid="workshop-shapes">
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · {props.targetLabel ?? ''}</span>
          <h2>
            Portable Shapes <span className="workshop-file">{loadedFileName ?? 'Unsaved shapes'}</span>
          </h2>
          <p className="muted">Named 8 × 8 pictures that compile on every target: plain bytes for TILE_DEFINE and SPRITE_DATA_8X8, not one machine's format.</p>
        </div>
        <div className="workshop-actions">
          <button type="button" className="button" disabled={!props.onCreateShapes} onClick={() => setNewDialog({ name: newFileName, role: set.role, error: '' })}>
            New Shape Set
          </button>
          <button type="button" className="button" onClick={() => void save()}>
            Save shape set
          </button>
          <button type="button" className="button" disabled={existing.names === null && exportDialog !== null} onClick={() => setExportDialog({ name: defaultIncludeName(loadedFileName ?? newFileName), error: null, busy: false })}>
            Export shapes include
          </button>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
      </header>
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>
            Shapes <span className="muted">{set.shapes.length}</span>
          </h3>
          <FramesStrip
            frames={frames}
            selected={index}
            label="Shapes"
            onSelect={(at) => {
              setSelected(at);
              setActivity(`Editing ${displayName(set.shapes[at], at)}`);
            }}
            addLabel="Add shape"
            onAdd={() => {
              edit(addShape);
              setSelected(set.shapes.length);
              setActivity('Added a shape');
            }}
            onRemove={() => {
              const removed = removeShape(set, index);
              if (!removed) {
                setActivity('A set needs at least one shape');
                return;
              }
              edit(() => removed.set);
              setSelected(removed.selected);
              setActivity('Removed a shape');
            }}
            previewCellSize={4}
          />
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{shape.name.trim() === '' ? 'Shape' : shape.name}</strong>
            <span className="muted">8 × 8 pixels</span>
          </div>
          <PixelGrid width={8} height={8} cells={cells} colours={COLOURS} cellSize={34} gridLines onStroke={stroke} label="Shape pixels" />
          <div className="workshop-statusline" data-testid="shapes-activity">
            <span>{activity}</span>
            <span className="muted">{litCount(shape.glyph)} lit</span>
          </div>
        </div>
        <aside className="workshop-inspector">
          <label className="field-title">
            Shape name
            <input className="text-input" value={shape.name} aria-label="Shape name" onChange={(event) => edit((current) => renameShape(current, index, event.target.value), index)} />
          </label>
          <p className="field-help">
            The exported symbol is {prefix}_{shape.name.trim() === '' ? 'SHAPE' : symbolPart(shape.name)}.
          </p>
          <span className="field-title">Tools</span>
          <div className="workshop-tools">
            <button type="button" className={`button${tool === 'draw' ? ' is-active' : ''}`} aria-pressed={tool === 'draw'} onClick={() => setTool('draw')}>
              ✎ Draw
            </button>
            <button type="button" className={`button${tool === 'erase' ? ' is-active' : ''}`} aria-pressed={tool === 'erase'} onClick={() => setTool('erase')}>
              ⌫ Erase
            </button>
            <button
              type="button"
              className="button"
              onClick={() => {
                edit((current) => clearShape(current, index));
                setActivity('Cleared the shape');
              }}
            >
              Clear shape
            </button>
            <button
              type="button"
              className="button"
              onClick={() => {
                edit((current) => invertShape(current, index));
                setActivity('Inverted the shape');
              }}
            >
              Invert shape
            </button>
            <button type="button" className="button" disabled={!canUndo} onClick={() => history.undo()}>
              ↶ Undo
            </button>
            <button type="button" className="button" disabled={!canRedo} onClick={() => history.redo()}>
              ↷ Redo
            </button>
          </div>
          <span className="field-title">
            Preview <span className="muted">1×</span>
          </span>
          <PixelGrid width={8} height={8} cells={cells} colours={COLOURS} cellSize={1} label="Shape preview" />
          <label className="field-title">
            Byte data <span className="muted">8 bytes</span>
            <input className="text-input" aria-label="Byte data" value={byteText} onChange={(event) => setByteText(event.target.value)} onBlur={applyBytes} />
          </label>
          <p className="field-help">Enter eight decimal or hexadecimal byte values, separated by commas or spaces, then leave the field to apply them to the current shape.</p>
          <span className="field-title">Set</span>
          <p className="field-help">Used for: {roleWord}</p>
          <p className="workshop-status" role="status" data-testid="shapes-status">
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
            aria-label="New Shape Set"
            onSubmit={(event) => {
              event.preventDefault();
              void submitNew();
            }}
          >
            <span className="eyebrow">Portable Shapes Editor</span>
            <h2>New Shape Set</h2>
            <p className="muted">Create and save a blank set in the current project.</p>
            <label className="field-title">
              File name
              <input className="text-input" autoFocus value={newDialog.name} onChange={(event) => setNewDialog({ ...newDialog, name: event.target.value, error: '' })} />
            </label>
            <label className="field-title">
              Used for
              <select className="text-input" value={newDialog.role} onChange={(event) => setNewDialog({ ...newDialog, role: event.target.value as ShapeRole })}>
                <option value="sprites">Sprites</option>
                <option value="tiles">Tiles and glyphs</option>
              </select>
            </label>
            <p className="field-help">Only decides the folder the file is saved in and how the editor words itself; the bytes are the same either way.</p>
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
                Create Shape Set
              </button>
            </div>
          </form>
        </div>
      )}
      {exportDialog && (
        <ExportIncludeDialog
          eyebrow="Portable Shapes Editor"
          title="Export shapes include"
          text={`Write ${loadedFileName ?? 'this shape set'} to a .cbi include in the project's src folder.`}
          name={exportDialog.name}
          onNameChange={(name) => setExportDialog((current) => current && { ...current, name, error: null })}
          nameNote={`The .cbi extension is added automatically. The name becomes the symbol prefix: ${prefix}_SHIP_A, and so on for every shape in the set.`}
          existing={existing}
          noExistingText="No existing portable includes"
          help="Every shape becomes CONST {SYMBOL}[7] AS U8 = %…END% of eight rows. The include is machine-neutral, so it is safe to import from any target's per-machine code."
          summary={exportSummary(symbols)}
          error={exportDialog.error}
          busy={exportDialog.busy}
          onCancel={() => setExportDialog(null)}
          onExport={() => void submitExport()}
        />
      )}
    </section>
  );
}


