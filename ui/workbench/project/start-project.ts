// At the workbench's start in the desktop shell: the project named on the command line
// (`glimbystudio PATH.glimby`, or a double click on a project in the file manager) opens
// instead of the last one; without one, the last project is restored.
import { errorText, shellMode } from '../../bridge/bridge';
import { shellRequest } from '../../bridge/shell-events';
import { log } from '../shell/output-log';
import { restoreLastProject, switchToProject } from './project-open';

export async function openStartProject(): Promise<void> {
  if (shellMode !== 'desktop') return;
  let startPath: unknown = null;
  try {
    startPath = await shellRequest<string | null>('shell.start_project');
  } catch (error) {
    log('error', `Could not read the project given at start: ${errorText(error)}`);
  }
  if (typeof startPath === 'string' && startPath !== '') {
    // A path that cannot be opened is reported by the open itself ("Could not open project: …").
    await switchToProject(startPath);
    return;
  }
  await restoreLastProject();
}
