// The background check: 650 ms after the last edit the entry point is compiled without
// building, with the open documents' unsaved text, and its diagnostics become Problems
// and markers. Only the latest check's answer counts.
import { invoke } from '../../bridge/bridge';
import { isSourceFile, samePath } from '../documents/document-model';
import { activeDocument, getDocumentState, subscribeDocuments } from '../documents/document-store';
import { getPreferences } from '../settings/preferences';
import { buildProject, subscribeBuildProject } from './build-project';
import { checkDiagnostics } from './compiler-output';
import { republishProblems, setCompilerDiagnostics } from './problems-store';

export const CHECK_PAUSE_MS = 650;

interface CheckAnswer {
  success: boolean;
  stdout: string;
  stderr: string;
  temporarySourcePath?: string | null;
}

let generation = 0;
let timer: ReturnType<typeof setTimeout> | null = null;
// The editor's own checks run on every restart; their owner installs them here.
let editorChecks: () => void = () => {};

export function setEditorChecks(run: () => void): void {
  editorChecks = run;
}

export function checkGeneration(): number {
  return generation;
}

// Restarts the pause. Nothing here waits on the compiler, so typing never does either.
export function runLiveCheck(): void {
  // User timings let the benchmark see the keystroke's own cost and the pause to markers.
  const started = performance.now();
  performance.mark('glimbystudio.live-check.restart');
  generation += 1;
  editorChecks();
  // The markers go at once (the text under them has moved); the list keeps the last answer.
  void import('./compiler-markers').then((markers) => markers.clearCompilerMarkers());
  republishProblems();
  if (timer !== null) clearTimeout(timer);
  const mine = generation;
  timer = setTimeout(() => {
    timer = null;
    void checkNow(mine);
  }, CHECK_PAUSE_MS);
  performance.measure('glimbystudio.live-check.keystroke', { start: started });
}

// After the project path changes, the old project's diagnostics go first.
export function restartLiveCheckForProject(): void {
  setCompilerDiagnostics([], null);
  runLiveCheck();
}

async function sourceText(path: string): Promise<string | null> {
  const open = getDocumentState().documents.find((document) => document.path && samePath(document.path, path));
  if (open) return open.content;
  try {
    return await invoke<string>('read_source_file', { path });
  } catch {
    return null;
  }
}

async function checkNow(mine: number): Promise<void> {
  const { tools } = getPreferences();
  if (tools.compilerPath.trim() === '') {
    setCompilerDiagnostics([], null);
    return;
  }
  const project = buildProject();
  const active = activeDocument();
  const folder = tools.projectsRoot || '.';
  const candidate = active ? active.path ?? `${folder}/${active.name}` : undefined;
  const sourcePath = project.resolveEntryPoint().path ?? candidate;
  if (!sourcePath || !isSourceFile(sourcePath)) return;
  const activeIsSource = active && (active.path ? samePath(active.path, sourcePath) : candidate === sourcePath);
  const content = activeIsSource ? active.content : await sourceText(sourcePath);
  if (content === null || mine !== generation) return;
  let answer: CheckAnswer;
  try {
    answer = await invoke<CheckAnswer>('check_source', {
      request: {
        sourcePath,
        content,
        compilerPath: tools.compilerPath,
        assemblerPath: tools.assemblerPath,
        nasmPath: tools.nasmPath,
        target: project.activeTarget(),
      },
    });
  } catch {
    if (mine === generation) setCompilerDiagnostics([], null);
    return;
  }
  if (mine !== generation) return;
  setCompilerDiagnostics(checkDiagnostics(answer, sourcePath), sourcePath, () => performance.mark('glimbystudio.live-check.markers'));
}

// Every change of the documents (text, the active one, saved or not) and of the project
// restarts the pause; a change of project path clears the old diagnostics first.
export function startLiveCheck(): () => void {
  let lastDocuments = getDocumentState().documents;
  let lastActive = getDocumentState().activeId;
  let lastProjectPath = buildProject().projectPath();
  const stopDocuments = subscribeDocuments(() => {
    const { documents, activeId } = getDocumentState();
    if (documents === lastDocuments && activeId === lastActive) return;
    lastDocuments = documents;
    lastActive = activeId;
    runLiveCheck();
  });
  // Only what the check depends on restarts it: the watcher's polls and changed-file marks
  // do not, or a slow check would never get its answer in.
  const projectKey = () => {
    const project = buildProject();
    return [project.activeTarget(), project.main(), ...project.files()].join('\n');
  };
  let lastKey = projectKey();
  const stopProject = subscribeBuildProject(() => {
    const path = buildProject().projectPath();
    const key = projectKey();
    if (path !== lastProjectPath) {
      lastProjectPath = path;
      lastKey = key;
      restartLiveCheckForProject();
    } else if (key !== lastKey) {
      lastKey = key;
      runLiveCheck();
    }
  });
  runLiveCheck();
  return () => {
    stopDocuments();
    stopProject();
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}
