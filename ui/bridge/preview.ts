// Simulated answers for the browser preview, where no core exists.
export async function previewInvoke(name: string, _args: Record<string, unknown>): Promise<unknown> {
  if (name === 'default_projects_root') return '/home/preview/Documents/Programming';
  throw `${name} is not available in the browser preview.`;
}
