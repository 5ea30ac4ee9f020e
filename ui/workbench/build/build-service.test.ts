// Build and Build and run against a recording core: what is saved, sent, logged and run.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const disk = new Map<string, string>();
const sent: { name: string; args: Record<string, unknown> }[] = [];
let buildAnswers: (object | string)[] = [];
let releaseBuild: (() => void) | null = null;

// The compiler's markers need the code editor, which this test never loads; unmocked, its
// import could still be running when the test environment is torn down.
vi.mock('./compiler-markers', () => ({ showCompilerMarkers: vi.fn(), clearCompilerMarkers: vi.fn() }));

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string, args: Record<string, unknown>) => {
    sent.push({ name, args });
    if (name === 'read_source_file') {
      const text = disk.get(args.path as string);
      if (text === undefined) throw `${args.path}: No such file or directory (os error 2)`;
      return text;
    }
    if (name === 'save_source_file') {
      disk.set(args.path as string, args.content as string);
      return null;
    }
    if (name === 'build_source') {
      if (releaseBuild === null && buildAnswers.length === 0) await new Promise<void>((release) => (releaseBuild = release));
      const answer = buildAnswers.shift();
      if (typeof answer === 'string') throw answer;
      return answer;
    }
    if (name === 'run_artifact') return 'VICE is starting.';
    throw `unexpected command ${name}`;
  }),
}));

const { build, buildAndRun, resetBuildService } = await import('./build-service');
const { installBuildProject } = await import('./build-project');
const { getBuildState, updateBuildState } = await import('./build-state');
const store = await import('../documents/document-store');
const { fileDocument } = await import('../documents/document-model');
const { clearOutput, outputEntries } = await import('../shell/output-log');
const { getLayout, updateLayout } = await import('../shell/layout-state');
const { getPreferences, setToolSettings, setVerifiedTargets } = await import('../settings/preferences');
const { getProblems } = await import('./problems-store');

const PROJECT = '/p/game/game.glimby';
const MAIN = '/p/game/src/main.cbs';
const LIB = '/p/game/src/lib.cbi';
let target = 'c64';

installBuildProject({
  projectPath: () => PROJECT,
  main: () => 'src/main.cbs',
  nesMirroring: () => undefined,
  activeTarget: () => target,
  projectTargets: () => [target],
  files: () => ['src/main.cbs', 'src/lib.cbi'],
  targetLabel: (id) => ({ c64: 'Commodore 64', msx: 'MSX' })[id] ?? id,
  isPreviewFamily: (family) => family === 'msx',
  catalogue: () => [],
  targetStatus: () => 'supported',
  adapterLabel: () => '',
  resolveEntryPoint: () => ({ path: MAIN, declared: true, needsRepair: false, relativePath: 'src/main.cbs' }),
  repairEntryPoint: async () => {},
  setActiveTarget: () => {},
  removeTarget: () => {},
  setRunTarget: () => {},
  subscribe: () => () => {},
});

const ok = (artifactPath: string | null = '/p/game/build/main.prg') => ({
  success: true,
  command: 'glimbybasic build src/main.cbs',
  stdout: 'done',
  stderr: '',
  artifactPath,
  assemblyPath: null,
});
const failure = (stderr: string) => ({ success: false, command: 'glimbybasic build', stdout: '', stderr, artifactPath: null, assemblyPath: null });

const log = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);
const commands = (name: string) => sent.filter((entry) => entry.name === name);

function open(path: string, saved: string, content = saved) {
  return { ...fileDocument(path, saved, PROJECT), content };
}

beforeEach(() => {
  disk.clear();
  sent.length = 0;
  buildAnswers = [];
  releaseBuild = null;
  target = 'c64';
  resetBuildService();
  clearOutput();
  store.resetDocumentState();
  updateBuildState({ phase: 'idle', lastArtifact: null, emulators: {} });
  updateLayout({ bottomTab: 'output' });
  setVerifiedTargets([]);
  setToolSettings({ ...getPreferences().tools, emulatorSelections: {}, emulatorPaths: [] });
  disk.set(MAIN, 'PROC MAIN\n  PRINT 1\nENDPROC\n');
  disk.set(LIB, "' library\n");
});

describe('Build', () => {
  it('saves every dirty project source, reads the output type from the entry point, and logs the result', async () => {
    const notes = { ...fileDocument('/p/game/notes.cbs', 'x'), relativePath: undefined, path: '/elsewhere/notes.cbs', content: 'y' };
    store.updateDocumentState(() => ({
      projectPath: PROJECT,
      documents: [open(LIB, 'A', "@OPTION OUTPUT_TYPE d64\n"), open(MAIN, disk.get(MAIN)!, '@option output_type CRT\nPROC MAIN\nENDPROC\n'), notes],
      activeId: `file:${LIB}`,
    }));
    buildAnswers = [ok()];
    const answer = await build();
    expect(answer).not.toBeNull();
    expect(disk.get(MAIN)).toBe('@option output_type CRT\nPROC MAIN\nENDPROC\n');
    expect(disk.get(LIB)).toBe('@OPTION OUTPUT_TYPE d64\n');
    expect(disk.has('/elsewhere/notes.cbs')).toBe(false);
    expect(commands('build_source')[0].args.request).toMatchObject({ sourcePath: MAIN, target: 'c64', outputType: 'crt' });
    expect(log()).toEqual(
      expect.arrayContaining([
        `command: Building ${MAIN}`,
        'info: Using the project entry point src/main.cbs. lib.cbi is not the entry point, so Run does not build it; press ▶ beside it in the project tree to build that one instead.',
        'command: glimbybasic build src/main.cbs',
        'info: done',
        'success: Built /p/game/build/main.prg',
        expect.stringMatching(/^info: main\.cbs has an empty PROC MAIN/),
      ]),
    );
    expect(getBuildState()).toMatchObject({ phase: 'idle', statusNote: 'Built main.prg', lastArtifact: '/p/game/build/main.prg' });
  });

  it('ignores Build while a build runs, and says so', async () => {
    const first = build();
    await vi.waitFor(() => expect(releaseBuild).not.toBeNull());
    expect(await build()).toBeNull();
    expect(log()).toContain('info: A build is already running, so this one was not started.');
    buildAnswers = [ok()];
    releaseBuild!();
    expect(await first).not.toBeNull();
    expect(commands('build_source')).toHaveLength(1);
  });

  it('brings Problems forward on every failure that lists errors, and counts them in the status', async () => {
    const twoErrors = failure('main.cbs:2:3: error: unknown name\nmain.cbs:3:1: warning: unused\nmain.cbs:4:1: error: bad');
    buildAnswers = [twoErrors, twoErrors, 'Could not start the compiler.', failure('main.cbs:2:3: error: unknown name')];
    expect(await build()).toBeNull();
    expect(getLayout().bottomTab).toBe('problems');
    expect(getProblems()).toContainEqual(expect.objectContaining({ filePath: MAIN, lineNumber: 2, startColumn: 3, message: 'unknown name' }));
    expect(getBuildState()).toMatchObject({ phase: 'error', statusNote: 'Build failed: 2 errors' });
    // The build itself shows Output while it runs; the second failure brings Problems back.
    await build();
    expect(getLayout().bottomTab).toBe('problems');
    // A failed command lists no problems, so Output keeps showing its reason.
    await build();
    expect(getLayout().bottomTab).toBe('output');
    expect(getBuildState().statusNote).toBe('Build failed');
    await build();
    expect(getBuildState().statusNote).toBe('Build failed: 1 error');
  });

  it('promotes a preview target once and demotes it on the unimplemented-target failure', async () => {
    target = 'msx';
    buildAnswers = [ok(), ok(), failure('Target error: TILE_BACKEND has no default')];
    await build();
    await build();
    expect(getPreferences().verifiedTargets).toEqual(['msx']);
    expect(log().filter((line) => line.includes('no longer a preview target'))).toEqual([
      'success: MSX builds with this compiler, so it is no longer a preview target.',
    ]);
    await build();
    expect(getPreferences().verifiedTargets).toEqual([]);
    expect(log()).toContainEqual(expect.stringMatching(/^error: glimbyBASIC does not implement the msx target yet/));
  });

  it('logs a failed command', async () => {
    buildAnswers = ['Could not start the compiler.'];
    expect(await build()).toBeNull();
    expect(log()).toContain('error: Build failed: Could not start the compiler.');
    expect(getBuildState().phase).toBe('error');
  });
});

describe('Build and run', () => {
  it('runs the artefact with the only emulator found and logs the launch and note', async () => {
    updateBuildState({ emulators: { c64: [{ id: 'x64sc', label: 'VICE', path: '/usr/bin/x64sc' }] } });
    buildAnswers = [ok()];
    await buildAndRun();
    expect(commands('run_artifact')[0].args.request).toEqual({
      artifactPath: '/p/game/build/main.prg',
      emulatorPath: '/usr/bin/x64sc',
      target: 'c64',
    });
    expect(log().slice(-2)).toEqual(['success: Launched /p/game/build/main.prg for Commodore 64.', 'info: VICE is starting.']);
    expect(getBuildState().phase).toBe('running');
  });

  it('never runs an older artefact, and launches nothing when the build fails', async () => {
    updateBuildState({ lastArtifact: '/p/game/build/old.prg' });
    buildAnswers = [ok(null), failure('main.cbs:1:1: error: x')];
    await buildAndRun();
    expect(log()).toContain('error: Build succeeded but no runnable artifact was found.');
    await buildAndRun();
    expect(commands('run_artifact')).toHaveLength(0);
    expect(log().some((line) => line.includes('Could not launch'))).toBe(false);
  });
});
