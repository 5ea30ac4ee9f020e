// Build and Build and run: the sequences the build buttons, the Run menu and the shortcuts
// share, with the messages they log.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { saveDocumentById } from '../documents/document-actions';
import { fileNameOf, isDirty, isSourceFile, samePath } from '../documents/document-model';
import { activeDocument, getDocumentState } from '../documents/document-store';
import { getPreferences, setVerifiedTargets } from '../settings/preferences';
import { showBottomTab } from '../shell/layout-state';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { getBuildState, updateBuildState } from './build-state';
import {
  buildErrorText,
  buildFailedNote,
  chooseEmulatorPath,
  demoteTarget,
  emptyMainNotice,
  outputTypeFor,
  promoteTarget,
  promotionMessage,
  targetFamily,
  targetMismatchNotice,
} from './build-model';
import { buildProject, type EntryPoint } from './build-project';
import { launchEmulator } from './emulator-control';
import { checkDiagnostics } from './compiler-output';
import { setCompilerDiagnostics } from './problems-store';
import { maskBlockComments } from './source-mask';

export interface BuildAnswer {
  success: boolean;
  command: string;
  stdout: string;
  stderr: string;
  artifactPath: string | null;
  assemblyPath: string | null;
}

// The first failing build of a run moves the bottom panel to Problems; later ones leave it.
let problemsShownForFailure = false;
let building = false;

function present(value: string): string | undefined {
  return value.trim() === '' ? undefined : value;
}

// The active document, saved first when it has unsaved text (or no file in the desktop shell).
async function sourceCandidate(): Promise<string | undefined> {
  const active = activeDocument();
  if (!active) return undefined;
  if (isDirty(active) || (!active.path && shellMode === 'desktop')) {
    const saved = await saveDocumentById(active.id);
    if (saved) return saved;
    // The browser preview keeps the text in memory and calls that saved.
    const after = activeDocument();
    return after && !isDirty(after) && shellMode === 'preview' ? after.path ?? after.name : undefined;
  }
  return active.path ?? active.name;
}

// Other project sources with unsaved text are saved too, so the compiler reads what the
// user sees in every tab (an include edited in another tab counts as much as the entry point).
async function saveOtherProjectSources(): Promise<void> {
  const { documents, activeId } = getDocumentState();
  for (const document of documents) {
    if (document.id === activeId || !document.path || document.relativePath === undefined) continue;
    if (isSourceFile(document.name) && isDirty(document)) await saveDocumentById(document.id);
  }
}

async function readText(path: string): Promise<string | null> {
  const open = getDocumentState().documents.find((document) => document.path && samePath(document.path, path));
  if (open) return open.content;
  try {
    return await invoke<string>('read_source_file', { path });
  } catch {
    return null;
  }
}

function entryPointNotes(entry: EntryPoint, candidate: string | undefined, main: string): void {
  if (!entry.path || entry.declared || (candidate && samePath(entry.path, candidate))) return;
  const start = main === '' ? 'This project records no entry point, so' : `The project's entry point ${main} is not in this project, so`;
  log('info', `${start} building the first source file, ${fileNameOf(entry.path)}.`);
}

function logAnswer(answer: BuildAnswer, family: string): void {
  if (answer.command) log('command', answer.command);
  if (answer.stdout && answer.stdout.trim() !== '') log('info', answer.stdout.trim());
  if (answer.stderr && answer.stderr.trim() !== '') {
    const { text, demote } = buildErrorText(answer.stderr, family);
    if (demote) {
      const next = demoteTarget(getPreferences().verifiedTargets, family);
      if (next) setVerifiedTargets(next);
    }
    log(answer.success ? 'info' : 'error', text);
  }
}

// A failure that listed problems brings Problems forward, since the build switched the panel
// to Output when it started; one without problems leaves Output showing its reason.
function failed(errors: number): void {
  updateBuildState({ phase: 'error', statusNote: buildFailedNote(errors) });
  if (errors > 0 || !problemsShownForFailure) {
    problemsShownForFailure = true;
    showBottomTab('problems');
  }
}

export async function build(): Promise<BuildAnswer | null> {
  if (building) {
    log('info', 'A build is already running, so this one was not started.');
    return null;
  }
  building = true;
  try {
    return await runBuild();
  } finally {
    building = false;
  }
}

async function runBuild(): Promise<BuildAnswer | null> {
  const project = buildProject();
  const candidate = await sourceCandidate();
  await saveOtherProjectSources();
  const entry = project.resolveEntryPoint();
  const sourcePath = entry.path ?? candidate;
  const main = project.main();
  if (!sourcePath) {
    if (entry.needsRepair) log('error', 'This project has no source file to build. Create a .cbs file under src/ or choose a run target.');
    return null;
  }
  if (entry.relativePath && entry.relativePath !== main) await project.repairEntryPoint();
  entryPointNotes(entry, candidate, main);
  if (!isSourceFile(sourcePath)) {
    log('info', `${fileNameOf(sourcePath)} is a text file and cannot be built.`);
    return null;
  }

  const target = project.activeTarget();
  const family = targetFamily(target);
  updateBuildState({ phase: 'building', statusNote: null });
  showBottomTab('output');
  log('command', `Building ${sourcePath}`);
  if (entry.declared && entry.path && candidate && !samePath(entry.path, candidate)) {
    log(
      'info',
      `Using the project entry point ${main}. ${fileNameOf(candidate)} is not the entry point, so Run does not build it; press ▶ beside it in the project tree to build that one instead.`,
    );
  }

  const { tools, compilerBuildOptions } = getPreferences();
  // The output type comes from the file being built, whichever tab is active.
  const sourceText = (await readText(sourcePath)) ?? '';
  const outputType = outputTypeFor(sourceText, family);
  const mismatch = targetMismatchNotice(sourceText, fileNameOf(sourcePath), target, project.targetLabel(target));
  if (mismatch) log('info', mismatch);
  const mirroring = project.nesMirroring();
  const request = {
    sourcePath,
    target,
    compilerPath: present(tools.compilerPath),
    assemblerPath: present(tools.assemblerPath),
    nasmPath: present(tools.nasmPath),
    outputType,
    nesMirroring: typeof mirroring === 'string' ? mirroring : undefined,
    keepAssembly: tools.keepAssembly,
    compilerOptions: compilerBuildOptions,
  };

  let answer: BuildAnswer;
  try {
    answer = await guardedWrite(() => invoke<BuildAnswer>('build_source', { request }));
  } catch (error) {
    log('error', `Build failed: ${errorText(error)}`);
    failed(0);
    return null;
  }
  logAnswer(answer, family);
  const diagnostics = answer.success
    ? []
    : checkDiagnostics({ success: false, stdout: answer.stdout ?? '', stderr: answer.stderr ?? '' }, sourcePath);
  setCompilerDiagnostics(diagnostics, sourcePath);
  if (!answer.success) {
    failed(diagnostics.filter((diagnostic) => diagnostic.severity === 'error').length);
    return null;
  }

  const promoted = promoteTarget(getPreferences().verifiedTargets, family, project.isPreviewFamily(family));
  if (promoted) {
    setVerifiedTargets(promoted);
    log('success', promotionMessage(project.targetLabel(target)));
  }
  updateBuildState({
    phase: 'idle',
    statusNote: answer.artifactPath ? `Built ${fileNameOf(answer.artifactPath)}` : 'Build completed',
    lastArtifact: answer.artifactPath ?? getBuildState().lastArtifact,
  });
  log('success', answer.artifactPath ? `Built ${answer.artifactPath}` : 'Build completed.');
  if (answer.assemblyPath) log('info', `Assembly saved to ${answer.assemblyPath}`);
  await logEmptyMain(sourcePath);
  return answer;
}

async function logEmptyMain(sourcePath: string): Promise<void> {
  let text: string;
  try {
    text = await invoke<string>('read_source_file', { path: sourcePath });
  } catch {
    return;
  }
  const notice = emptyMainNotice(maskBlockComments(text), fileNameOf(sourcePath));
  if (notice) log('info', notice);
}

export async function buildAndRun(): Promise<void> {
  const answer = await build();
  if (!answer) return;
  // Only what this build produced runs: an older artefact would show a stale program.
  const artifactPath = answer.artifactPath;
  if (!artifactPath) {
    log('error', 'Build succeeded but no runnable artifact was found.');
    return;
  }
  const project = buildProject();
  const target = project.activeTarget();
  const family = targetFamily(target);
  const { tools } = getPreferences();
  const emulatorPath = chooseEmulatorPath(tools.emulatorSelections[family], getBuildState().emulators[family]);
  const mameRomsPath = tools.mameRomsPath.trim();
  const request = {
    artifactPath,
    emulatorPaths: tools.emulatorPaths.length > 0 ? tools.emulatorPaths : undefined,
    emulatorPath,
    mameRomsPath: mameRomsPath === '' ? undefined : mameRomsPath,
    target,
  };
  await launchEmulator({ request, label: project.targetLabel(target) });
}

// For tests only.
export function resetBuildService(): void {
  problemsShownForFailure = false;
  building = false;
}
