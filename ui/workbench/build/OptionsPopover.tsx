// The compiler Options popover: startup file and the compiler's parameters, stored at once.
import { useEffect, useRef, useState } from 'react';
import { GearIcon } from '../../common/icons';
import { gridRect, gridWindow } from '../../common/ui-scale';
import { joinPath, projectFolderOf } from '../documents/document-model';
import { DEFAULT_COMPILER_BUILD_OPTIONS, type CompilerBuildOptions } from '../settings/preference-model';
import { setCompilerBuildOptions, usePreferences } from '../settings/preferences';
import { changedOptionCount } from './build-model';
import { buildProject, useBuildProjectVersion } from './build-project';
import { clampPopoverLeft } from './target-menu-model';

function Radios<K extends 'optimize' | 'arrayBase' | 'region'>({
  name,
  options,
  choices,
}: {
  name: K;
  options: CompilerBuildOptions;
  choices: [CompilerBuildOptions[K], string][];
}) {
  return (
    <div className="options-choices" role="radiogroup">
      {choices.map(([value, label]) => (
        <label key={label}>
          <input type="radio" name={`option-${name}`} checked={options[name] === value} onChange={() => setCompilerBuildOptions({ ...options, [name]: value })} />
          {label}
        </label>
      ))}
    </div>
  );
}

const FLAGS: ['debug' | 'showWarnings' | 'timings' | 'sizeReport', string, string][] = [
  ['debug', 'Debug mode', 'Enable DEBUG and @ASSERT.'],
  ['showWarnings', 'Show warnings', 'Include compiler warnings in Output.'],
  ['timings', 'Show timings', 'Print compiler phase timings.'],
  ['sizeReport', 'Size report', 'Report output size and memory use.'],
];

function StartupFile() {
  useBuildProjectVersion();
  const project = buildProject();
  const sources = project
    .files()
    .map((path) => path.replace(/\\/g, '/'))
    .filter((path) => /^src\//i.test(path) && /\.cbs$/i.test(path))
    .sort();
  if (sources.length === 0) return null;
  const main = project.main();
  const shown = main || sources[0];
  const projectPath = project.projectPath();
  return (
    <fieldset className="options-group">
      <legend>Startup file</legend>
      <p className="muted">The source file Run builds. Defaults to src/main.cbs, then to the first .cbs in the project.</p>
      <select
        value={shown}
        aria-label="Startup file"
        onChange={(event) => {
          if (projectPath) void project.setRunTarget(joinPath(projectFolderOf(projectPath), event.target.value.replace(/\//g, projectPath.includes('\\') ? '\\' : '/')));
        }}
      >
        {!sources.includes(shown) && <option value={shown}>{shown}</option>}
        {sources.map((path) => (
          <option key={path} value={path}>
            {path}
          </option>
        ))}
      </select>
    </fieldset>
  );
}

export function OptionsButton() {
  const { compilerBuildOptions: options } = usePreferences();
  const [position, setPosition] = useState<{ top: number; left: number } | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const changed = changedOptionCount(options);

  useEffect(() => {
    if (!position) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (buttonRef.current?.contains(target) || popoverRef.current?.contains(target)) return;
      setPosition(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setPosition(null);
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [position]);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="button"
        title="Configure compiler parameters"
        aria-expanded={position !== null}
        onClick={() => {
          if (position) return setPosition(null);
          const rect = gridRect(buttonRef.current!);
          setPosition({ top: rect.bottom + 7, left: clampPopoverLeft(rect.left, gridWindow().width, 360) });
        }}
      >
        <GearIcon /> Options
        {changed > 0 && (
          <span className="options-count" aria-label={`${changed} compiler options enabled`}>
            {changed}
          </span>
        )}
      </button>
      {position && (
        <div ref={popoverRef} className="options-popover" role="dialog" aria-label="Compiler parameters" style={position}>
          <div className="options-head">
            <div>
              <strong>Compiler parameters</strong>
              <p className="muted">Only selected values are added to the build command.</p>
            </div>
            {changed > 0 && (
              <button type="button" className="button subtle" onClick={() => setCompilerBuildOptions({ ...DEFAULT_COMPILER_BUILD_OPTIONS })}>
                Reset
              </button>
            )}
          </div>
          <StartupFile />
          <fieldset className="options-group">
            <legend>Optimization</legend>
            <p className="muted">Choose whether generated code favors speed or size.</p>
            <Radios name="optimize" options={options} choices={[['default', 'Default'], ['speed', 'Speed'], ['size', 'Size']]} />
          </fieldset>
          <fieldset className="options-group">
            <legend>Array indexing</legend>
            <p className="muted">Set the first index used by arrays without an explicit base.</p>
            <Radios name="arrayBase" options={options} choices={[['0', '0-based'], ['1', '1-based']]} />
          </fieldset>
          <fieldset className="options-group">
            <legend>Video region</legend>
            <p className="muted">Override timing data for PAL or NTSC targets.</p>
            <Radios name="region" options={options} choices={[['', 'Automatic'], ['REGION_NTSC', 'NTSC'], ['REGION_PAL', 'PAL']]} />
          </fieldset>
          <fieldset className="options-group">
            <legend>Build flags</legend>
            {FLAGS.map(([key, label, hint]) => (
              <label key={key} className="options-flag">
                <input type="checkbox" checked={options[key]} onChange={(event) => setCompilerBuildOptions({ ...options, [key]: event.target.checked })} />
                <span>
                  {label}
                  <span className="muted"> {hint}</span>
                </span>
              </label>
            ))}
          </fieldset>
        </div>
      )}
    </>
  );
}
