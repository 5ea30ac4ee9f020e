// Start-up of the workbench, once, when the window's UI is first shown.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { shellRequest } from '../../bridge/shell-events';
import { PREVIEW_PROJECTS_ROOT } from '../../bridge/preview';
import { setWorkspaceHooks } from '../documents/workspace-hooks';
import { forgetArtifact, setBuildIdle } from '../build/build-state';
import { checkTools, searchEmulators } from '../build/tool-check';
import { emulatorFolderKey } from '../build/tool-check-model';
import { getPreferences, reloadPreferences, setToolSettings, subscribePreferences } from '../settings/preferences';
import { setAppVersion } from './app-version';
import { whenEditorReady } from './editor-ready';
import { log } from './output-log';

let started = false;

async function fillProjectsRoot(): Promise<void> {
  if (getPreferences().tools.projectsRoot.trim() !== '') return;
  let root = PREVIEW_PROJECTS_ROOT;
  if (shellMode === 'desktop') {
    try {
      root = await invoke<string>('default_projects_root');
    } catch (error) {
      log('error', `Could not find the default projects folder: ${errorText(error)}`);
      return;
    }
  }
  if (typeof root === 'string' && root !== '') setToolSettings({ ...getPreferences().tools, projectsRoot: root });
}

// The folder list the last emulator search covered.
let lastKey: string | null = null;

// A search started elsewhere (Find tools, the first-run wizard) covers the current folders,
// so the watcher does not start a second one when setup becomes done.
export function noteEmulatorFoldersSearched(): void {
  lastKey = emulatorFolderKey(getPreferences().tools);
}

// An emulator search follows every change of the folder list once setup is done,
// including its first value at start, which waits until `first` settles.
function watchEmulatorFolders(first: Promise<void>): () => void {
  let stopped = false;
  const check = () => {
    if (stopped) return;
    const { tools, setup } = getPreferences();
    if (setup !== 'ready') return;
    const key = emulatorFolderKey(tools);
    if (key === lastKey) return;
    lastKey = key;
    void searchEmulators(tools);
  };
  void first.then(check);
  const unsubscribe = subscribePreferences(check);
  return () => {
    stopped = true;
    unsubscribe();
  };
}

export function startWorkbench(): () => void {
  if (started) return () => {};
  started = true;
  reloadPreferences();
  setWorkspaceHooks({
    forgetArtifact,
    setBuildIdle,
    projectsFolder: () => getPreferences().tools.projectsRoot,
  });
  if (shellMode === 'desktop') {
    shellRequest<string>('shell.app_version').then(
      (version) => {
        if (typeof version === 'string' && version !== '') setAppVersion(version);
      },
      (error) => log('error', `Could not read the application version: ${errorText(error)}`),
    );
  }
  let stopWatch = () => {};
  void (async () => {
    await fillProjectsRoot();
    const editorReady = whenEditorReady();
    stopWatch = watchEmulatorFolders(editorReady);
    await editorReady;
    if (getPreferences().setup === 'ready') void checkTools(getPreferences().tools);
  })();
  return () => stopWatch();
}
