// The actions menus, shortcuts and buttons share.
import { errorText, shellMode } from '../../bridge/bridge';
import {
  closeActive,
  newDocument,
  openFileWithDialog,
  saveActive,
} from '../documents/document-actions';
import { runEditorCommand } from '../documents/editor-commands';
import { visibleEditHistory } from '../../common/edit-history';
import { assetHost } from '../../assets/host/asset-host';
import { getPreferences, setEditorFontSize, setSetup } from '../settings/preferences';
import { checkTools, searchEmulators } from '../build/tool-check';
import { build, buildAndRun } from '../build/build-service';
import { restartEmulator, stopEmulator } from '../build/emulator-control';
import { openSearchForm } from '../explorer/project-search';
import { CODE_SIZE_DEFAULT, stepCodeSize } from './code-zoom';
import { openSettings } from './layout-state';
import { noteEmulatorFoldersSearched } from './startup';
import { log } from './output-log';
import type { ShortcutAction } from './shortcuts';
import type { MenuAction } from './menu-model';
import { importWithDialog, openNewProjectDialog, openProjectWithDialog, openRecentProject, renameProject, saveProject } from '../project/project';

// Failures the actions did not report themselves still reach the log.
function run(label: string, action: () => Promise<unknown> | unknown): void {
  Promise.resolve()
    .then(action)
    .catch((error) => log('error', `${label} failed: ${errorText(error)}`));
}

export function zoomCode(step: number): void {
  setEditorFontSize(stepCodeSize(getPreferences().editorFontSize, step));
}

export function resetCodeSize(): void {
  setEditorFontSize(CODE_SIZE_DEFAULT);
}

// One tool check and one emulator search: the folder watcher is told the search is under way
// before setup becomes done, so marking it done does not start another.
export function findTools(): void {
  noteEmulatorFoldersSearched();
  setSetup('ready');
  const { tools } = getPreferences();
  run('Find tools', () => Promise.all([checkTools(tools), searchEmulators(tools)]));
}

export function runShortcutAction(action: ShortcutAction): void {
  switch (action) {
    case 'newFile':
      return run('New file', newDocument);
    case 'openFile':
      return run('Open file', openFileWithDialog);
    case 'save':
      return run('Save', saveActive);
    case 'closeTab':
      return run('Close tab', closeActive);
    case 'settings':
      return openSettings('appearance');
    case 'zoomIn':
      return zoomCode(1);
    case 'zoomOut':
      return zoomCode(-1);
    case 'zoomReset':
      return resetCodeSize();
    case 'undo':
    case 'redo': {
      // A visible workshop takes the undo keys from the code editor it stands in for.
      const history = visibleEditHistory();
      if (history) return void (action === 'undo' ? history.undo() : history.redo());
      // A workshop without a history of its own still hides the code: its undo must not
      // reach a source the user cannot see.
      if (assetHost.get().open !== null) return;
      return runEditorCommand(action);
    }
    case 'find':
      return runEditorCommand(action);
    case 'build':
      return run('Build', build);
    case 'buildAndRun':
      return run('Build and run', buildAndRun);
    case 'stopEmulator':
      return run('Stop', stopEmulator);
    case 'restartEmulator':
      return run('Restart', restartEmulator);
    case 'findInProject':
      return openSearchForm();
  }
}

// Menu items: the shortcut actions plus the commands only menus offer.
export function runMenuAction(action: MenuAction): void {
  switch (action) {
    case 'openProject':
      return run('Open project', openProjectWithDialog);
    case 'saveProject':
      return run('Save project', saveProject);
    case 'renameProject':
      return run('Rename project', renameProject);
    case 'importIntoProject':
      return run('Import', importWithDialog);
    case 'newProject':
      return openNewProjectDialog();
    default:
      return runShortcutAction(action);
  }
}

export function openRecent(path: string): void {
  run('Open recent project', () => openRecentProject(path));
}

export const isDesktop = shellMode === 'desktop';
