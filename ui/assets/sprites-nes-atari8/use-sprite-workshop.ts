// The state plumbing the frame-based sprite workshops (NES, Atari 8-bit, Atari 7800) share:
// the editing state with a ref that always holds the latest value, reload when the host hands
// over a new asset, the undo history (every asset change passes edit(), which records a step
// first; a pen stroke records one step however far it drags), the frame preview player, the
// dirty flag, auto-save, Save and Open. Each workshop keeps its own view and its own rules.
import { useEffect, useMemo, useRef, useState } from 'react';
import { downloadText } from '../../common/download';
import { indexAfterDelete, withoutFrame } from '../../common/frame-list';
import { AUTO_SAVE_FAILED_STATUS, useAutoSave } from '../../common/use-auto-save';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import { useFramePreview } from '../../common/use-frame-preview';
import type { WorkshopProps } from '../frame/workshop-contract';
import type { WorkshopActionsProps } from '../frame/WorkshopActions';
import { useWorkshopStatus } from '../frame/use-workshop-status';
import type { FitReport, RgbaImage } from '../image/fit';
import { usePictureImport } from '../image/use-picture-import';
import type { PixelSelectionOptions } from '../../common/use-pixel-selection';

export interface SpriteEditingState<A> {
  asset: A;
  frame: number;
  activity: string;
  status: string;
}

export type SpriteRead<A> = { ok: true; asset: A } | { ok: false; error: string };

export interface SpriteWorkshopOptions<A extends { frames: readonly unknown[] }, S extends SpriteEditingState<A>> {
  props: WorkshopProps<A>;
  /** The state a load starts from; null is a blank sprite. */
  loaded(asset: A | null, status: string): S;
  serialise(asset: A): string;
  read(text: string): SpriteRead<A>;
  /** Names the sprite in "Could not load …" messages, e.g. "NES sprite". */
  kind: string;
  /** The file a Save without a project downloads. */
  downloadName: string;
  /** An undone or redone asset as the workshop shows it (the 7800 keeps the current colour table). */
  restoredAsset?(asset: A, now: S): A;
  /** Fits a picture to the sprite (button, desktop drop, Ctrl+V); one undo step. */
  importPicture?(asset: A, image: RgbaImage): { asset: A; report: FitReport };
}

/** The last picture import: the picture and what of it did not fit. */
export interface PictureImportShown {
  picture: RgbaImage;
  report: FitReport;
  name: string;
}

/** The header row's labels, the same in every sprite workshop. */
export const SPRITE_ACTION_LABELS = { create: 'New Sprite', open: 'Open sprite', save: 'Save sprite', export: 'Export sprite include' };

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

export function useSpriteWorkshop<A extends { frames: readonly unknown[] }, S extends SpriteEditingState<A>>(options: SpriteWorkshopOptions<A, S>) {
  const { props, serialise } = options;
  const { isOpen, loadedProject, onStatusChange } = props;
  const [state, setState] = useState(() => options.loaded(loadedProject, loadedProject ? 'Loaded from project' : ''));
  const [shownLoad, setShownLoad] = useState(loadedProject);
  const [savedText, setSavedText] = useState(() => serialise(state.asset));
  const stateRef = useRef(state);
  stateRef.current = state;
  const commit = (next: S) => {
    stateRef.current = next;
    setState(next);
  };
  const load = (asset: A | null, status: string) => {
    const next = options.loaded(asset, status);
    commit(next);
    setSavedText(serialise(next.asset));
  };
  // A new asset from the host replaces the state in this render, so auto-save sees its text.
  const reloaded = shownLoad !== loadedProject;
  if (reloaded) {
    setShownLoad(loadedProject);
    load(loadedProject, loadedProject ? 'Loaded from project' : '');
  }

  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory,
    isOpen,
    () => stateRef.current.asset,
    (asset) => {
      const now = stateRef.current;
      commit({ ...now, asset: options.restoredAsset ? options.restoredAsset(asset, now) : asset, frame: Math.min(now.frame, asset.frames.length - 1) });
    },
  );
  const edit = (asset: A, extra: Partial<S> = {}) => {
    const before = stateRef.current;
    if (asset !== before.asset) history.record(before.asset);
    commit({ ...before, ...extra, asset });
  };
  const strokeStart = useRef<A | null>(null);
  /** One step of a pen stroke: the asset before the stroke enters the history at its first change. */
  const strokeStep = (phase: 'start' | 'move' | 'end', paint: (before: S) => A) => {
    if (phase === 'start') strokeStart.current = stateRef.current.asset;
    const before = stateRef.current;
    const next = paint(before);
    if (next !== before.asset && strokeStart.current !== null) {
      history.record(strokeStart.current);
      strokeStart.current = null;
    }
    commit({ ...before, asset: next });
  };

  const preview = useFramePreview(() => stateRef.current.asset.frames.length);
  useEffect(() => {
    history.clear();
    preview.reset();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadedProject]);

  const { asset } = state;
  const text = useMemo(() => serialise(asset), [asset]); // eslint-disable-line react-hooks/exhaustive-deps
  const dirty = text !== savedText && !props.onAutoSaveProject;
  const setStatus = (status: string) => commit({ ...stateRef.current, status });
  const autoSave = useAutoSave({
    save: props.onAutoSaveProject,
    loaded: loadedProject,
    asset,
    text,
    delayMs: 350,
    onSaved: (_path, saved) => setSavedText(serialise(saved)),
    onFailed: () => setStatus(AUTO_SAVE_FAILED_STATUS),
  });

  const openFile = async (file: File) => {
    let read: SpriteRead<A>;
    try {
      read = options.read(await file.text());
    } catch (error) {
      return setStatus(`Could not load ${options.kind}: ${error instanceof Error ? error.message : String(error)}`);
    }
    if (!read.ok) return setStatus(`Could not load ${options.kind}: ${read.error}`);
    history.clear();
    preview.stop();
    load(read.asset, `Loaded ${file.name}`);
  };
  const save = async (): Promise<boolean> => {
    const saving = stateRef.current.asset;
    if (!props.onSaveProject) {
      downloadText(options.downloadName, serialise(saving));
      setStatus('Sprite project downloaded');
      return false;
    }
    const path = await props.onSaveProject(saving);
    if (path) {
      setSavedText(serialise(saving));
      autoSave.written(serialise(saving));
      setStatus(`Saved ${fileName(path)}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save, autoSave);

  /** The frame list's actions: select, append a blank frame and select it, remove the selected one. */
  const frames = {
    select: (index: number) => commit({ ...stateRef.current, frame: index }),
    add: (blank: A['frames'][number]) => edit({ ...asset, frames: [...asset.frames, blank] } as A, { frame: asset.frames.length } as Partial<S>),
    remove: () => edit({ ...asset, frames: withoutFrame(asset.frames, state.frame) } as A, { frame: indexAfterDelete(state.frame, state.frame, asset.frames.length - 1) } as Partial<S>),
  };

  const [pictureImport, setPictureImport] = useState<PictureImportShown | null>(null);
  const pictures = usePictureImport(
    isOpen && options.importPicture !== undefined,
    (image, name) => {
      const fitted = options.importPicture?.(stateRef.current.asset, image);
      if (!fitted) return;
      setPictureImport({ picture: image, report: fitted.report, name });
      const count = fitted.asset.frames.length;
      edit(fitted.asset, { frame: 0, activity: `Imported ${name} as ${count} frame${count === 1 ? '' : 's'}` } as Partial<S>);
    },
    (message) => setStatus(message),
  );
  /** The header row's Open, Save, Undo, Redo and Back to code. */
  const actions: Pick<WorkshopActionsProps, 'onOpenFile' | 'onSave' | 'edits' | 'onClose'> = {
    onOpenFile: (file) => void openFile(file),
    onSave: () => void save(),
    edits: { history, canUndo, canRedo },
    onClose: props.onClose,
  };

  return {
    actions,
    state,
    stateRef,
    commit,
    setStatus,
    /** True in the render that loaded a new asset from the host. */
    reloaded,
    history,
    canUndo,
    canRedo,
    edit,
    strokeStep,
    frames,
    preview,
    openFile,
    save,
    /** The Select tool's options for the frame shown (frames of rows of values). */
    frameSelection: (kind: string, colours: () => readonly string[]): PixelSelectionOptions => ({
      active: isOpen,
      kind,
      grid: () => (stateRef.current.asset.frames[stateRef.current.frame] as number[][]).map((row) => row.slice()),
      apply: (grid, activity, record) => {
        const now = stateRef.current;
        const asset = { ...now.asset, frames: now.asset.frames.map((frame, index) => (index === now.frame ? grid : frame)) };
        if (record) edit(asset, { activity } as Partial<S>);
        else commit({ ...now, asset, activity });
      },
      colours,
      report: (activity) => commit({ ...stateRef.current, activity }),
    }),
    /** Imports a picked PNG; the last import's picture and report, and how to put them away. */
    pictures: { importFile: pictures.importFile, shown: pictureImport, dismiss: () => setPictureImport(null) },
  };
}
