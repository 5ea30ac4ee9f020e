// The properties the host gives each workshop: which file flows it may use depends on the
// workshop, on the desktop shell and on an open project.
import { useMemo, useSyncExternalStore } from 'react';
import { getBuildState, subscribeBuildState } from '../../workbench/build/build-state';
import { fileNameOf } from '../../workbench/documents/document-model';
import type { WorkshopProps } from '../frame/workshop-contract';
import type { GraphicsWorkshopKey, WorkshopKey } from '../frame/workshops';
import { closeWorkshops, confirmLosing } from './asset-host';
import {
  autoSaveAsset,
  createAsset,
  exportInclude,
  loadExportIncludeText,
  loadExportNames,
  loadExportSources,
  loadCharsetSources,
  loadSoundExportSources,
  saveAsset,
} from './asset-flows';
import { importCharsetFile } from './import-flows';
import { isAtariFamily } from './asset-names';
import { useAssetHost } from './asset-host';
import { flowDeps } from './flow-deps';
import { projectPort } from './project-port';
import { changeSharedPalettes, sharedPalettes } from './palette-flows';
import { confirmSidTuneReplace, importSidTuneAsNew, sidDropRequest } from './sid-music-flows';
import { importMusicAsNew, musicDropRequest } from './music-flows';

const GRAPHICS: readonly WorkshopKey[] = ['sprites', 'nesSprites', 'atariSprites', 'atari7800Sprites', 'appleII', 'charset', 'shapes', 'tiles', 'nesTiles', 'atari7800Tiles'];
const SPRITES: readonly WorkshopKey[] = ['sprites', 'nesSprites', 'atariSprites', 'atari7800Sprites'];
const NO_AUTO_SAVE: readonly WorkshopKey[] = ['charset', 'shapes'];
const NO_EXPORT: readonly WorkshopKey[] = ['appleII'];

function useProjectOpen(): boolean {
  return useSyncExternalStore(
    (listener) => projectPort().subscribe(listener),
    () => projectPort().current() !== null,
    () => false,
  );
}

function useBuildTarget(): string {
  return useSyncExternalStore(
    (listener) => projectPort().subscribe(listener),
    () => projectPort().current()?.buildTarget ?? '',
    () => '',
  );
}

function useTargetLabel(): string {
  return useSyncExternalStore(
    (listener) => projectPort().subscribe(listener),
    () => projectPort().current()?.targetLabel ?? '',
    () => '',
  );
}

/** The compiler's version text from the last tool check ("" before one, or without a compiler). */
function useCompilerVersion(): string {
  return useSyncExternalStore(
    subscribeBuildState,
    () => getBuildState().toolStatuses.find((status) => status.id === 'compiler')?.version ?? '',
    () => '',
  );
}

export function useWorkshopProps(key: WorkshopKey, isOpen: boolean, asset: unknown, currentFile: string | null): WorkshopProps {
  const projectOpen = useProjectOpen();
  const targetLabel = useTargetLabel();
  const buildTarget = useBuildTarget();
  const compilerVersion = useCompilerVersion();
  const workshopTarget = useAssetHost().workshopTarget;
  const desktop = flowDeps.desktop();
  const palettes = sharedPalettes.use();
  const atari7800 = key === 'atari7800Sprites' || key === 'atari7800Tiles';
  const dropRequest = sidDropRequest.use();
  const musicDrop = musicDropRequest.use();
  return useMemo(() => {
    const graphics = GRAPHICS.includes(key) ? (key as GraphicsWorkshopKey) : null;
    const props: WorkshopProps = {
      isOpen,
      onClose: () => void closeWorkshops(key),
      loadedProject: asset,
      loadedFileName: currentFile ? fileNameOf(currentFile) : null,
      targetLabel,
    };
    if (graphics) {
      const create = (name: string, options?: unknown) => createAsset(graphics, name, options);
      if (SPRITES.includes(key) || key === 'appleII') props.onCreateSprite = create;
      if (key === 'charset') props.onCreateCharset = create;
      if (key === 'shapes') props.onCreateShapes = create;
      if (key === 'tiles' || key === 'nesTiles' || key === 'atari7800Tiles') props.onCreateTileMap = create;
      if (desktop) {
        props.onSaveProject = (value) => saveAsset(graphics, value);
        if (currentFile && !NO_AUTO_SAVE.includes(key)) props.onAutoSaveProject = (value) => autoSaveAsset(graphics, value, currentFile);
      }
      if (desktop && projectOpen && !NO_EXPORT.includes(key)) {
        props.onExportInclude = (name, text) => exportInclude(key, name, text);
        props.onLoadExportNames = () => loadExportNames(key);
        if (SPRITES.includes(key)) props.onLoadExportSources = (current) => loadExportSources(key, current);
        if (key === 'charset') props.onLoadExportIncludeText = loadExportIncludeText;
        if (key === 'tiles') props.onLoadCharsetSources = loadCharsetSources;
      }
      if (key === 'charset') props.target = isAtariFamily(workshopTarget ?? buildTarget) ? 'atari8' : 'c64';
      if (key === 'charset' && desktop) props.onImportFile = importCharsetFile;
      if (atari7800 && projectOpen) {
        props.sharedPalettes = palettes;
        props.onSharedPalettesChange = (table) => void changeSharedPalettes(table);
      }
    }
    if (key === 'sidMusic') {
      // Nothing auto-saves here: a tune is written only when the user saves it.
      props.onCreateMusic = (name) => createAsset('sidMusic', name);
      props.onImportAsNew = importSidTuneAsNew;
      props.onConfirmDiscard = confirmSidTuneReplace;
      props.dropRequest = dropRequest;
      if (desktop) props.onSaveProject = (value) => saveAsset('sidMusic', value);
      if (desktop && projectOpen) {
        props.onExportInclude = (name, text) => exportInclude(key, name, text);
        props.onLoadExportNames = () => loadExportNames(key);
      }
    }
    if (key === 'sound' || key === 'music') {
      const target = workshopTarget ?? buildTarget;
      props.workshopTarget = target;
      props.buildTarget = buildTarget;
      if (key === 'music') props.compilerVersion = compilerVersion;
      if (key === 'sound') props.onCreateSound = (name) => createAsset('sound', name, { target });
      else props.onCreateMusic = (name) => createAsset('music', name);
      // No auto-save here: unsaved edits are kept until saved, and the host asks before losing them.
      if (desktop) props.onSaveProject = (value) => saveAsset(key, value);
      props.onConfirmDiscard = () => confirmLosing([key]);
      if (key === 'music') {
        props.dropRequest = musicDrop;
        props.onImportAsNew = importMusicAsNew;
      }
      if (desktop && projectOpen) {
        props.onExportInclude = (name, text, extra) => exportInclude(key, name, text, extra);
        props.onLoadExportNames = () => loadExportNames(key);
        if (key === 'sound') props.onLoadExportSources = (current) => loadSoundExportSources(current);
      }
    }
    return props;
  }, [key, isOpen, asset, currentFile, projectOpen, targetLabel, buildTarget, compilerVersion, workshopTarget, desktop, atari7800 ? palettes : null, key === 'sidMusic' ? dropRequest : null, key === 'music' ? musicDrop : null]);
}
