// What a drag over the window shows and where a drop goes. Pure: the caller says where the
// pointer is (already divided by the device pixel ratio) and what the workbench holds.
import { fileName, isCharsetFile, isMusicFile, isProjectFile, isTuneFile } from './file-classes';

export interface DropOverlay {
  title: string;
  detail: string;
}

export interface DragView {
  overlay: DropOverlay | null;
  // The editor workspace is marked as a drop target.
  editorMarked: boolean;
  // Its "Drop text files to open" hint shows (not under the project overlay).
  editorHint: boolean;
}

export interface PointerPlace {
  overSidWorkshop: boolean;
  overEditor: boolean;
  overMusicWorkshop?: boolean;
  overGraphicsWorkshop?: boolean;
}

const isPicture = (path: string) => /\.png$/i.test(path);

/** A PNG the open graphics workshop imports when it is dropped on it. */
function forGraphicsWorkshop(paths: readonly string[], place: PointerPlace): string | undefined {
  return place.overGraphicsWorkshop ? paths.find(isPicture) : undefined;
}

/** A file the open Music Workshop takes when it is dropped on it: a module, a sample, MIDI or FamiTracker (.ftm or its text export). */
function forMusicWorkshop(paths: readonly string[], place: PointerPlace): string | undefined {
  return place.overMusicWorkshop ? paths.find((path) => isMusicFile(path) || /\.(midi?|ftm|txt)$/i.test(path)) : undefined;
}

export function dragView(paths: readonly string[], place: PointerPlace): DragView {
  const project = paths.find(isProjectFile);
  if (project) {
    return {
      overlay: { title: 'Drop to open project', detail: `${fileName(project)} replaces the project that is open` },
      editorMarked: true,
      editorHint: false,
    };
  }
  const tune = paths.find(isTuneFile);
  if (tune && place.overSidWorkshop) {
    return {
      overlay: {
        title: 'Drop to import a tune',
        detail: `${fileName(tune)} opens in the SID Music Workshop · MIDI, GoatTracker .sng or .sid`,
      },
      editorMarked: false,
      editorHint: false,
    };
  }
  const music = forMusicWorkshop(paths, place);
  if (music) {
    return {
      overlay: { title: 'Drop to import music', detail: `${fileName(music)} opens in the Music Workshop · MIDI, ProTracker .mod, FamiTracker, or a WAV or 8SVX sample` },
      editorMarked: false,
      editorHint: false,
    };
  }
  const picture = forGraphicsWorkshop(paths, place);
  if (picture) {
    return {
      overlay: { title: 'Drop to import a picture', detail: `${fileName(picture)} is fitted to the machine in the open workshop · PNG` },
      editorMarked: false,
      editorHint: false,
    };
  }
  const charset = paths.find(isCharsetFile);
  const overlay = charset
    ? {
        title: 'Drop to import a charset',
        detail: `${fileName(charset)} opens in the Charset/Tile Editor · .c64charset.json, .atari8charset.json or .64c`,
      }
    : null;
  const editorMarked = place.overEditor && !place.overSidWorkshop;
  return { overlay, editorMarked, editorHint: editorMarked };
}

export type DropPlan =
  | { kind: 'tune'; path: string }
  | { kind: 'project'; path: string; others: number }
  | { kind: 'music'; path: string }
  | { kind: 'picture'; path: string }
  | { kind: 'import'; paths: string[] }
  | { kind: 'nothing' };

export function dropPlan(paths: readonly string[], place: PointerPlace, projectOpen: boolean): DropPlan {
  if (paths.length === 0) return { kind: 'nothing' };
  const project = paths.find(isProjectFile);
  const tune = paths.find(isTuneFile);
  if (!project && tune && place.overSidWorkshop) return { kind: 'tune', path: tune };
  if (project) return { kind: 'project', path: project, others: paths.length - 1 };
  const picture = forGraphicsWorkshop(paths, place);
  if (picture) return { kind: 'picture', path: picture };
  const overMusic = forMusicWorkshop(paths, place);
  if (overMusic) return { kind: 'music', path: overMusic };
  const music = paths.find(isMusicFile);
  if (music && !projectOpen) return { kind: 'music', path: music };
  return { kind: 'import', paths: [...paths] };
}

export function leftAloneMessage(others: number): string {
  return `Dropped ${others} other file${others === 1 ? '' : 's'} with it, which ${others === 1 ? 'was' : 'were'} left alone: the drop opened a project rather than importing.`;
}
