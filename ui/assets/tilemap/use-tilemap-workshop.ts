// The state plumbing the tile map workshops (C64, NES, Atari 7800) share: the editing state
// with a ref that always holds the latest value, reload when the host hands over a new map,
// the undo history (every map change passes edit(), which records a step first; a stroke
// records one step however far it drags), the dirty flag, auto-save, Save and Open. Each
// workshop keeps its own view, its own export and its own rules.
import { useEffect, useMemo, useRef, useState } from 'react';
import { downloadText } from '../../common/download';
import { AUTO_SAVE_FAILED_STATUS, useAutoSave } from '../../common/use-auto-save';
import { useWorkshopEditHistory } from '../../common/use-edit-history';
import type { WorkshopProps } from '../frame/workshop-contract';
import type { WorkshopActionsProps } from '../frame/WorkshopActions';
import { useWorkshopStatus } from '../frame/use-workshop-status';

export interface MapEditingState<M> {
  map: M;
  activity: string;
  status: string;
}

export type MapRead<M> = { ok: true; map: M } | { ok: false; error: string };

export interface TileMapWorkshopOptions<M, S extends MapEditingState<M>> {
  props: WorkshopProps<M>;
  /** The state a load starts from; null is a blank map. */
  loaded(map: M | null, status: string): S;
  /** The file's text, for Save without a project. */
  serialise(map: M): string;
  /** The text the dirty mark and auto-save compare (the file's own form unless given). */
  changeText?(map: M): string;
  read(text: string): MapRead<M>;
  /** Names the map in "Could not load …" messages, e.g. "Atari 7800 tile map". */
  kind: string;
  /** The file a Save without a project downloads. */
  downloadName: string;
  /** The state after undo or redo brings back a map. */
  restored(now: S, map: M): S;
  /** Each opening reloads from the host's asset too, not only a new asset. */
  reloadOnOpen?: boolean;
  /** Auto-save while hidden as well (a table change from the other workshop arrives then). */
  saveWhileHidden?: boolean;
  /** Called on each load, for view state that belongs to the loaded map. */
  onLoad?(): void;
}

const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

export function useTileMapWorkshop<M, S extends MapEditingState<M>>(options: TileMapWorkshopOptions<M, S>) {
  const { props, serialise } = options;
  const changeText = options.changeText ?? serialise;
  const { isOpen, loadedProject, onStatusChange } = props;
  const [state, setState] = useState(() => options.loaded(loadedProject, loadedProject ? 'Loaded from project' : ''));
  const [shownLoad, setShownLoad] = useState<unknown>(loadedProject);
  const [savedText, setSavedText] = useState(() => changeText(state.map));
  const stateRef = useRef(state);
  stateRef.current = state;
  const commit = (next: S) => {
    stateRef.current = next;
    setState(next);
  };
  const load = (map: M | null, status: string) => {
    const next = options.loaded(map, status);
    commit(next);
    setSavedText(changeText(map ?? next.map));
    options.onLoad?.();
  };
  // A new asset from the host replaces the state in this render, so auto-save sees its text.
  const [wasOpen, setWasOpen] = useState(isOpen);
  const opened = options.reloadOnOpen === true && isOpen && !wasOpen;
  if (shownLoad !== loadedProject || opened) {
    setShownLoad(loadedProject);
    setWasOpen(isOpen);
    // A new map with unsaved edits stays as it is: nothing else holds them, and the way
    // back (Back to code, then the Tools menu) asks nothing.
    const unsavedNewMap = loadedProject === null && changeText(stateRef.current.map) !== savedText;
    if (shownLoad !== loadedProject || (stateRef.current.map !== loadedProject && !unsavedNewMap)) load(loadedProject, loadedProject ? 'Loaded from project' : '');
  } else if (wasOpen !== isOpen) setWasOpen(isOpen);

  const { history, canUndo, canRedo } = useWorkshopEditHistory(
    props.editHistory,
    isOpen,
    () => stateRef.current.map,
    (map) => commit(options.restored(stateRef.current, map)),
  );
  useEffect(() => history.clear(), [history, loadedProject]);
  const edit = (change: (current: S) => S) => {
    const before = stateRef.current;
    const next = change(before);
    if (next.map !== before.map) history.record(before.map);
    commit(next);
  };
  const strokeStart = useRef<M | null>(null);
  /** One step of a stroke: the map before the stroke enters the history at its first change. */
  const stroke = (phase: 'start' | 'move' | 'end', apply: (current: S) => S) => {
    if (phase === 'start') strokeStart.current = stateRef.current.map;
    const before = stateRef.current;
    const next = apply(before);
    if (next.map !== before.map && strokeStart.current !== null) {
      history.record(strokeStart.current);
      strokeStart.current = null;
    }
    commit(next);
  };

  const { map } = state;
  const text = useMemo(() => changeText(map), [map]); // eslint-disable-line react-hooks/exhaustive-deps
  const dirty = text !== savedText && !props.onAutoSaveProject;
  const setStatus = (status: string) => commit({ ...stateRef.current, status });
  const autoSave = useAutoSave({
    save: props.onAutoSaveProject,
    loaded: loadedProject,
    asset: map,
    text,
    delayMs: 350,
    active: options.saveWhileHidden === true || isOpen,
    onSaved: (_path, saved) => setSavedText(changeText(saved)),
    onFailed: () => setStatus(AUTO_SAVE_FAILED_STATUS),
  });

  const openFile = async (file: File) => {
    const read = options.read(await file.text());
    if (!read.ok) return setStatus(`Could not load ${options.kind}: ${read.error}`);
    history.clear();
    load(read.map, `Loaded ${file.name}`);
  };
  const save = async (): Promise<boolean> => {
    const saving = stateRef.current.map;
    if (!props.onSaveProject) {
      downloadText(options.downloadName, serialise(saving));
      setStatus('Tile map project downloaded');
      return false;
    }
    const path = await props.onSaveProject(saving);
    if (path) {
      setSavedText(changeText(saving));
      autoSave.written(changeText(saving));
      setStatus(`Saved ${fileName(path)}`);
      return true;
    }
    return false;
  };
  useWorkshopStatus(onStatusChange, dirty, save, autoSave);

  /** The header row's Open, Save, Undo, Redo and Back to code. */
  const actions: Pick<WorkshopActionsProps, 'onOpenFile' | 'onSave' | 'edits' | 'onClose'> = {
    onOpenFile: (file) => void openFile(file),
    onSave: () => void save(),
    edits: { history, canUndo, canRedo },
    onClose: props.onClose,
  };

  return { actions, state, stateRef, commit, setStatus, history, canUndo, canRedo, edit, stroke, openFile, save };
}
