// The rules of a build as the workbench sees it: which output type to ask for, what the
// compiler's answer means for preview targets, and the notices a build logs. Pure.
import type { CompilerBuildOptions } from '../settings/preference-model';
import { DEFAULT_COMPILER_BUILD_OPTIONS } from '../settings/preference-model';

export function targetFamily(target: string): string {
  return target.trim().toLowerCase().split('.')[0];
}

const OUTPUT_TYPE_LINE = /^[ \t]*@OPTION[ \t]+OUTPUT_TYPE[ \t]+([A-Za-z0-9_-]+)/i;

// The first "@OPTION OUTPUT_TYPE value" line of the source being built; the Color Computer
// builds a cartridge unless the source says otherwise.
export function outputTypeFor(sourceText: string, family: string): string | undefined {
  for (const line of sourceText.split(/\r?\n/)) {
    const match = OUTPUT_TYPE_LINE.exec(line);
    if (match) return match[1].toLowerCase();
  }
  return family === 'coco' ? 'cart' : undefined;
}

const TARGET_OPTION_LINE = /^@option[ \t]+(?:target|system)[ \t]+(\S+)/;

// The machine a source names for itself: the first "@OPTION TARGET" (or SYSTEM) line, read in
// lower case as the compiler reads it.
export function sourceTargetOption(sourceText: string): string | null {
  for (const line of sourceText.split(/\r?\n/)) {
    const match = TARGET_OPTION_LINE.exec(line.trim().toLowerCase());
    if (match) return match[1];
  }
  return null;
}

// Said before a build whose source names another machine than the one being built.
export function targetMismatchNotice(sourceText: string, fileName: string, target: string, label: string): string | null {
  const named = sourceTargetOption(sourceText);
  if (named === null || targetFamily(named) === targetFamily(target)) return null;
  return (
    `${fileName} says @OPTION TARGET ${named.toUpperCase()}, but this build is for ${label}, the project's build target. ` +
    'Choose the same machine in the Target menu, or change that line, so the two agree.'
  );
}

const UNIMPLEMENTED_TARGET = /TILE_BACKEND["']? has no default/;

export function isUnimplementedTargetError(stderr: string): boolean {
  return UNIMPLEMENTED_TARGET.test(stderr);
}

export function unimplementedTargetMessage(family: string): string {
  return (
    `glimbyBASIC does not implement the ${family} target yet, so this cannot build. It stops while reading its own ` +
    'target metadata, before the assembler runs, so nothing in the project or the toolchain needs fixing. The target is ' +
    'in the list as a preview of what is coming; choose a supported system to build for.'
  );
}

// Verified targets: preview families that built here. A success promotes, the
// unimplemented-target failure demotes. Returns the new set, or null when unchanged.
export function promoteTarget(verified: readonly string[], family: string, isPreviewFamily: boolean): string[] | null {
  if (!isPreviewFamily || verified.includes(family)) return null;
  return [...verified, family];
}

export function demoteTarget(verified: readonly string[], family: string): string[] | null {
  return verified.includes(family) ? verified.filter((entry) => entry !== family) : null;
}

export function promotionMessage(label: string): string {
  return `${label} builds with this compiler, so it is no longer a preview target.`;
}

// What the stderr of a build becomes in the log: the preview message for an unimplemented
// target, else the text itself.
export function buildErrorText(stderr: string, family: string): { text: string; demote: boolean } {
  if (isUnimplementedTargetError(stderr)) return { text: unimplementedTargetMessage(family), demote: true };
  return { text: stderr.trim(), demote: false };
}

// The status bar's word for a failed build: how many errors it listed, when it listed any.
export function buildFailedNote(errors: number): string {
  return errors > 0 ? `Build failed: ${errors} error${errors === 1 ? '' : 's'}` : 'Build failed';
}

export function changedOptionCount(options: CompilerBuildOptions): number {
  return (Object.keys(DEFAULT_COMPILER_BUILD_OPTIONS) as (keyof CompilerBuildOptions)[]).filter(
    (key) => options[key] !== DEFAULT_COMPILER_BUILD_OPTIONS[key],
  ).length;
}

// The compiler's words for the options that differ from their defaults.
export function optionWords(options: CompilerBuildOptions): string[] {
  const words: string[] = [];
  if (options.optimize !== 'default') words.push('--set', `optimize=${options.optimize}`);
  if (options.arrayBase === '1') words.push('--set', 'array-base=1');
  if (options.region !== '') words.push('--set', `region=${options.region}`);
  if (options.debug) words.push('--debug');
  if (options.showWarnings) words.push('--show-warnings');
  if (options.timings) words.push('--timings');
  if (options.sizeReport) words.push('--size-report');
  return words;
}

function withoutComment(line: string): string {
  const quote = line.indexOf("'");
  return (quote < 0 ? line : line.slice(0, quote)).trim();
}

const MAIN_HEADER = /^(PROC|FUNCTION)\s+MAIN(\s*\(\s*\))?$/i;

// An entry point whose MAIN holds nothing builds a program that stops at once. `maskedText`
// has its block comments blanked, so commented-out code does not count.
export function emptyMainNotice(maskedText: string, fileName: string): string | null {
  const lines = maskedText.split(/\r?\n/);
  const header = lines.findIndex((line) => MAIN_HEADER.test(withoutComment(line)));
  if (header < 0) return null;
  const kind = MAIN_HEADER.exec(withoutComment(lines[header]))![1].toUpperCase();
  for (const line of lines.slice(header + 1)) {
    const code = withoutComment(line);
    if (code === '' || /^REM(\s|$)/i.test(code)) continue;
    if (!/^ENDPROC$/i.test(code)) return null;
    return (
      `${fileName} has an empty ${kind} MAIN, so the built program stops at once and the emulator shows only the ` +
      "machine's idle screen. Put the code you want to run inside it, or press ▶ beside another source file in the " +
      'project tree to build that one.'
    );
  }
  return null;
}

// The emulator Run hands the artefact to: the stored choice, else the only one found.
export function chooseEmulatorPath(selection: string | undefined, found: readonly { path: string }[] | undefined): string | undefined {
  const chosen = selection?.trim();
  if (chosen) return chosen;
  return found && found.length === 1 ? found[0].path : undefined;
}

// The browser preview's stand-in for the compiler's command line.
export function previewBuildCommand(sourcePath: string, target: string | undefined, outputType: string | undefined, options: CompilerBuildOptions): string {
  const words = ['glimbybasic', 'build', sourcePath, '--set', `target=${target || 'c64'}`];
  if (outputType) words.push('--set', `output-type=${outputType}`);
  return [...words, ...optionWords(options)].join(' ');
}
